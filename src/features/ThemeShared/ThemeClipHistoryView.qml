import QtQuick
import Quellbox

// The root of every family's history view: the shared history host (loading, paging, search
// and folder filter, paste, copy and delete) around the family's strip. A family's
// `<Prefix>ClipHistoryView` is `ThemeClipHistoryView { <Prefix>ClipCollectionView {} }`.
//
//   collection  the family's ThemeClipCollectionView (the one child), made to fill the history
//               and wired to the host
ThemeClipHistoryHost {
    id: host

    default property ThemeClipCollectionView collection

    onCollectionChanged: {
        if (!collection)
            return
        collection.parent = host
        collection.anchors.fill = host
    }

    Connections {
        target: host.collection
        function onPasteRequested(uuid: string) {
            host.paste(uuid)
        }
        function onCopyRequested(uuid: string) {
            host.copy(uuid)
        }
        function onDeleteRequested(uuid: string) {
            host.deleteClip(uuid)
        }
        function onLoadMoreRequested() {
            host.loadMore()
        }
        function onLoadEarlierRequested() {
            host.loadEarlier()
        }
    }
}
