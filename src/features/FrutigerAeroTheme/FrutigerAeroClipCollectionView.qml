import QtQuick
import Quellbox

// The Frutiger Aero strip: the shared clip strip under the item identifier
// "FrutigerAeroClipItem", one FrutigerAeroClipCard per clip. Cards grow and cast their shadows
// past the strip's insets, so the strip cuts them only at its ends, 2 in from the panel's
// rounded edges.
ThemeClipCollectionView {
    itemIdentifier: "FrutigerAeroClipItem"
    clipsCardEnds: true
    cardEndInset: 2
    loadingMessage: qsTr("Working on it...")
    card: Component {
        FrutigerAeroClipCard {
            objectName: "frutigerAeroClipCard"
        }
    }
}
