import QtQuick
import Quellbox

// The Glassmorphism strip: the shared clip strip under the item identifier
// "GlassmorphismClipItem", one GlassmorphismClipCard per clip. Cards grow, glow and cast shadows
// past the strip's insets, so the strip does not cut them.
ThemeClipCollectionView {
    itemIdentifier: "GlassmorphismClipItem"
    clipsCards: false
    loadingMessage: qsTr("Waiting for AI...")
    card: Component {
        GlassmorphismClipCard {
            objectName: "glassmorphismClipCard"
        }
    }
}
