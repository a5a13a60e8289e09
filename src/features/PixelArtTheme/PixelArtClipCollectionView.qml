import QtQuick
import Quellbox

// The Pixel Art strip: the shared clip strip under the item identifier "PixelArtClipItem", one
// PixelArtClipCard per clip. Cards cast hard shadows past their cells, so the strip cuts them
// only at its ends, inside the panel's outline and white line.
ThemeClipCollectionView {
    itemIdentifier: "PixelArtClipItem"
    clipsCards: false
    clipsCardEnds: true
    cardEndInset: 5
    loadingMessage: qsTr("Wait...")
    card: Component {
        PixelArtClipCard {
            objectName: "pixelArtClipCard"
        }
    }
}
