import QtQuick
import Quellbox

// The Classic Mac strip: the shared clip strip under the item identifier "ClassicMacClipItem",
// one ClassicMacClipCard per clip. The cards' shadows and badges reach past the strip's height;
// the window around the panel's content cuts what scrolls past its sides.
ThemeClipCollectionView {
    itemIdentifier: "ClassicMacClipItem"
    clipsCards: false
    loadingMessage: qsTr("Processing...")
    card: Component {
        ClassicMacClipCard {
            objectName: "classicMacClipCard"
        }
    }
}
