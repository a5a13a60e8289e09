import QtQuick
import Quellbox

// The root of every family's history view: the shared history host (loading, paging, search
// and folder filter, paste, copy and delete) around the family's strip. A family's
// `<Prefix>ClipHistoryView` is `ThemeClipHistoryView { <Prefix>ClipCollectionView {} }`.
//
//   collection  the family's ThemeClipCollectionView (the one child), made to fill the history;
//               the host answers the requests of its coordinator
ThemeClipHistoryHost {
    id: host

    default property ThemeClipCollectionView collection

    coordinator: collection ? collection.coordinator : null

    onCollectionChanged: {
        if (!collection)
            return
        collection.parent = host
        collection.anchors.fill = host
    }
}
