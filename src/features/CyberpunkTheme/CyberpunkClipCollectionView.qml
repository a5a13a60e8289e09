import QtQuick
import Quellbox

// The Cyberpunk strip: the shared clip strip under the item identifier "CyberpunkClipItem", one
// CyberpunkClipCard per clip. Cards grow and glow past the strip's insets, so the strip cuts them
// only at its ends, 9 in from the panel's edges, where no scrolled card enters a cut lower corner.
ThemeClipCollectionView {
    itemIdentifier: "CyberpunkClipItem"
    clipsCards: false
    clipsCardEnds: true
    cardEndInset: 9
    loadingMessage: qsTr("Waiting for AI...")
    card: Component {
        CyberpunkClipCard {
            objectName: "cyberpunkClipCard"
        }
    }
}
