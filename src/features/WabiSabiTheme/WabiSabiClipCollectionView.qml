import QtQuick
import Quellbox

// The Wabi-sabi strip: the shared clip strip under the item identifier "WabiSabiClipItem", one
// WabiSabiClipCard per clip. Cards grow and cast shadows past the strip's insets, so the strip
// cuts them only at its ends.
ThemeClipCollectionView {
    itemIdentifier: "WabiSabiClipItem"
    clipsCards: false
    clipsCardEnds: true
    loadingMessage: qsTr("一思...")
    card: Component {
        WabiSabiClipCard {
            objectName: "wabiSabiClipCard"
        }
    }
}
