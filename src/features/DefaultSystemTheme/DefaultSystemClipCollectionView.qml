pragma ComponentBehavior: Bound

import QtQuick
import Quellbox

// The default family's strip: the shared clip strip under the item identifier
// "DefaultSystemClipItem", one DefaultSystemClipCard per clip inside the shared card
// behaviour. Cards grow and cast shadows past the strip's insets, so the strip does not clip.
ThemeClipCollectionView {
    id: collection

    itemIdentifier: "DefaultSystemClipItem"

    Binding {
        target: collection.listView
        property: "clip"
        value: false
    }

    card: Component {
        ClipCardInteraction {
            id: cell

            required property var clipRecord
            required property bool isSelected
            required actions

            readonly property ThemeKeyHandlingCollectionView strip: ListView.view as ThemeKeyHandlingCollectionView

            width: 210
            height: strip ? strip.cardSize.height : 198
            clip: cell.clipRecord
            loadingMessage: qsTr("Waiting for AI...")

            DefaultSystemClipCard {
                objectName: "defaultSystemClipCard"
                anchors.fill: parent
                clipRecord: cell.clipRecord
                isSelected: cell.isSelected
                isHoveringCard: cell.isHoveringCard
                onCopyRequested: cell.actions.onCopy()
            }
        }
    }
}
