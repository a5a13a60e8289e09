import QtQuick
import Quellbox

// The horizontal strip of clip cards that every theme shows. The theme gives its item
// identifier and its card (a component with the required properties it wants of uuid,
// clipType, textPreview, plainText, sourceApp, createdAt, clipRecord, isSelected, actions and
// index);
// the owner connects the four requests.
Item {
    id: root

    property string itemIdentifier
    property Component card

    readonly property ThemeClipCollectionCoordinator coordinator: coordinator
    readonly property ListView listView: list

    signal pasteRequested(string uuid)
    signal copyRequested(string uuid)
    signal deleteRequested(string uuid)
    signal loadMoreRequested()

    ThemeClipCollectionCoordinator {
        id: coordinator
        onPasteRequested: uuid => root.pasteRequested(uuid)
        onCopyRequested: uuid => root.copyRequested(uuid)
        onDeleteRequested: uuid => root.deleteRequested(uuid)
        onLoadMoreRequested: root.loadMoreRequested()
        onScrollRequested: (visibleMinX, durationMs) => list.scrollTo(visibleMinX, durationMs)
    }

    ThemeKeyHandlingCollectionView {
        id: list
        objectName: root.itemIdentifier
        coordinator: coordinator
        delegate: root.card
        anchors.fill: parent
        anchors.topMargin: coordinator.insetTop
        anchors.bottomMargin: coordinator.insetBottom
    }
}
