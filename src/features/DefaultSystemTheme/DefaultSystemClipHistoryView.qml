import QtQuick
import Quellbox

// The default family's clip history: the shared history host (loading, paging, search and
// folder filter, paste, copy and delete) around the default strip.
ThemeClipHistoryHost {
    id: host

    readonly property ThemeClipCollectionView collection: collection

    DefaultSystemClipCollectionView {
        id: collection
        anchors.fill: parent
        onPasteRequested: uuid => host.paste(uuid)
        onCopyRequested: uuid => host.copy(uuid)
        onDeleteRequested: uuid => host.deleteClip(uuid)
        onLoadMoreRequested: host.loadMore()
    }
}
