import QtQuick
import Quellbox

// The Cyberpunk strip: the shared clip strip under the item identifier "CyberpunkClipItem", one
// CyberpunkClipCard per clip. Cards grow and glow past the strip's insets, so the strip does not
// cut them above and below.
ThemeClipCollectionView {
    itemIdentifier: "CyberpunkClipItem"
    clipsCards: false
    // TODO(kit): clipsCardEnds: true and cardEndInset: 9, so no scrolled card enters the
    // panel's cut lower corners.
    loadingMessage: qsTr("Waiting for AI...")
    card: Component {
        CyberpunkClipCard {
            objectName: "cyberpunkClipCard"
        }
    }
}
