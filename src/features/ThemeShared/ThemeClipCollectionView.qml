pragma ComponentBehavior: Bound

import QtQuick
import Quellbox

// The horizontal strip of clip cards that every theme shows. The kit makes each cell itself:
// a ClipCardInteraction exactly the theme's cardSize (clicks, hover, the context menu and
// drag-out), holding one card of the family's.
//
// A family's collection view (`<Prefix>ClipCollectionView`) sets:
//   itemIdentifier  "<Prefix>ClipItem", the strip's object name
//   card            a Component whose root is a ThemeClipCard: it gets clipRecord, isSelected,
//                   isHoveringCard and actions (its copy() verb) and only draws
//   loadingMessage  what the AI result window shows while an action started from a card runs
//   clipsCards      whether cards are cut at the strip's edges (true; a family whose cards grow
//                   or cast shadows past the insets turns it off)
// The owner (the history view) connects the four requests. The strip makes the card in its own
// context: a family file that gives it must not declare `pragma ComponentBehavior: Bound`.
Item {
    id: root

    property string itemIdentifier
    property Component card
    property string loadingMessage: qsTr("Waiting for AI...")
    property alias clipsCards: list.clip

    readonly property ThemeClipCollectionCoordinator coordinator: coordinator
    readonly property ThemeKeyHandlingCollectionView listView: list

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
        anchors.fill: parent
        anchors.topMargin: coordinator.insetTop
        anchors.bottomMargin: coordinator.insetBottom

        delegate: ClipCardInteraction {
            id: cell
            objectName: "clipCell"

            required clipRecord
            required actions
            required property bool isSelected

            readonly property ThemeClipCard card: cardLoader.item as ThemeClipCard

            width: list.cardSize.width
            height: list.cardSize.height
            strip: list
            loadingMessage: root.loadingMessage

            Loader {
                id: cardLoader
                anchors.fill: parent
                sourceComponent: root.card
            }

            Binding {
                target: cell.card
                when: cell.card !== null
                property: "clipRecord"
                value: cell.clipRecord
            }
            Binding {
                target: cell.card
                when: cell.card !== null
                property: "isSelected"
                value: cell.isSelected
            }
            Binding {
                target: cell.card
                when: cell.card !== null
                property: "isHoveringCard"
                value: cell.isHoveringCard
            }
            Binding {
                target: cell.card
                when: cell.card !== null
                property: "actions"
                value: cell.actions
            }
        }
    }
}
