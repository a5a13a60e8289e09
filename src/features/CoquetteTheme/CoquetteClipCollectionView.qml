import QtQuick
import Quellbox

// The Coquette strip: the shared clip strip under the item identifier "CoquetteClipItem", one
// CoquetteClipCard per clip. Cards grow and cast shadows past the strip's insets, so the strip
// does not cut them; the container's rounded edge does.
ThemeClipCollectionView {
    itemIdentifier: "CoquetteClipItem"
    clipsCards: false
    loadingMessage: qsTr("♡ A moment...")
    card: Component {
        CoquetteClipCard {
            objectName: "coquetteClipCard"
        }
    }
}
