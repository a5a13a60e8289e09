import QtQuick
import Quellbox

// The default family's strip: the shared clip strip under the item identifier
// "DefaultSystemClipItem", one DefaultSystemClipCard per clip. Cards grow and cast shadows past
// the strip's insets, so the strip cuts them only at its ends, inside the panel's outline.
ThemeClipCollectionView {
    itemIdentifier: "DefaultSystemClipItem"
    clipsCardEnds: true
    cardEndInset: 1
    loadingMessage: qsTr("Waiting for AI...")
    card: Component {
        DefaultSystemClipCard {
            objectName: "defaultSystemClipCard"
        }
    }
}
