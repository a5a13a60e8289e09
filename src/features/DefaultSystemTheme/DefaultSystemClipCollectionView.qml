import QtQuick
import Quellbox

// The default family's strip: the shared clip strip under the item identifier
// "DefaultSystemClipItem", one DefaultSystemClipCard per clip. Cards grow and cast shadows past
// the strip's insets, so the strip does not cut them.
ThemeClipCollectionView {
    itemIdentifier: "DefaultSystemClipItem"
    clipsCards: false
    loadingMessage: qsTr("Waiting for AI...")
    card: Component {
        DefaultSystemClipCard {
            objectName: "defaultSystemClipCard"
        }
    }
}
