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
//   clipsCards      whether cards are cut at the strip's four edges (true)
//   clipsCardEnds   cards are cut only at the strip's left and right ends, free above and below
//                   to grow and cast shadows (false; wins over clipsCards): what a family whose
//                   cards grow, glow or cast shadows past the insets turns on
//   cardEndInset    how far in from the strip's ends (the panel's edges) that cut lies (0); a
//                   family whose panel rounds or cuts its lower corners, or draws an outline
//                   over its edge, keeps scrolled cards out of them
//   cardHeight      the cells' height: the theme's card height unless the view gives less (a
//                   family container whose chrome takes from the content, ThemeContainer)
// The owner (the history host) answers the coordinator's requests. The strip makes the card in
// its own context: a family file that gives it must not declare `pragma ComponentBehavior: Bound`.
Item {
    id: root

    property string itemIdentifier
    property Component card
    property string loadingMessage: qsTr("Waiting for AI...")
    property bool clipsCards: true
    property bool clipsCardEnds: false
    property real cardEndInset: 0
    property real cardHeight: list.cardSize.height

    readonly property ThemeClipCollectionCoordinator coordinator: coordinator
    readonly property ThemeKeyHandlingCollectionView listView: list

    ThemeClipCollectionCoordinator {
        id: coordinator
        onScrollRequested: (visibleMinX, durationMs) => list.scrollTo(visibleMinX, durationMs)
        // The menu a right click opens, from the keyboard: at the card's middle, the card in view.
        onMenuRequested: row => {
            list.positionViewAtIndex(row, ListView.Contain)
            const cell = list.itemAtIndex(row) as ClipCardInteraction
            cell?.openContextMenu(Qt.point(cell.width / 2, cell.height / 2))
        }
    }

    // While the store is brought up to date nothing can be listed: said in place of the empty
    // strip, on a plate of its own that reads on every family's ground.
    Rectangle {
        objectName: "historyUpdateNotice"
        visible: AppState.isUpdatingHistory && list.count === 0
        anchors.centerIn: parent
        width: notice.implicitWidth + 24
        height: notice.implicitHeight + 12
        radius: height / 2
        color: SystemColors.windowBackground
        border.color: SystemColors.separator

        Text {
            id: notice
            anchors.centerIn: parent
            text: qsTr("Updating the clip history…")
            color: SystemColors.label
            font: ThemeFonts.content("Inter", 13, Font.Medium)
        }
    }

    // The cut at the strip's ends only: far enough above and below for the scale, glow and
    // shadow of any card.
    Item {
        id: endCut
        objectName: "cardEndCut"
        readonly property real reach: 1000

        x: root.cardEndInset
        y: -reach
        width: Math.max(0, root.width - 2 * root.cardEndInset)
        height: root.height + 2 * reach
        clip: root.clipsCardEnds

        ThemeKeyHandlingCollectionView {
            id: list
            objectName: root.itemIdentifier
            coordinator: coordinator
            x: -root.cardEndInset
            y: endCut.reach + coordinator.insetTop
            width: root.width
            height: Math.max(0, root.height - coordinator.insetTop - coordinator.insetBottom)
            clip: root.clipsCards && !root.clipsCardEnds

            delegate: ClipCardInteraction {
                id: cell
                objectName: "clipCell"

                required clipRecord
                required actions
                required property bool isSelected

                readonly property ThemeClipCard card: cardLoader.item as ThemeClipCard

                width: list.cardSize.width
                height: root.cardHeight
                strip: list
                loadingMessage: root.loadingMessage
                outline: cell.card ? cell.card.outline : null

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
}
