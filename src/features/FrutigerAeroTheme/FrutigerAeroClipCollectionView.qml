import QtQuick
import Quellbox

// The Frutiger Aero strip: the shared clip strip under the item identifier
// "FrutigerAeroClipItem", one FrutigerAeroClipCard per clip. Cards grow and cast their shadows
// past the strip's insets, so the strip does not cut them above and below.
ThemeClipCollectionView {
    itemIdentifier: "FrutigerAeroClipItem"
    // TODO(kit): clipsCardEnds: true; cardEndInset: 2
    clipsCards: false
    loadingMessage: qsTr("Working on it...")
    card: Component {
        FrutigerAeroClipCard {
            objectName: "frutigerAeroClipCard"
        }
    }
}
