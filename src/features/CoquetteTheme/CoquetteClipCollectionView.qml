import QtQuick
import Quellbox

// The Coquette strip: the shared clip strip under the item identifier "CoquetteClipItem", one
// CoquetteClipCard per clip. Cards grow and cast shadows past the strip's insets, so the strip
// cuts them only at its ends, as far in as the panel's corners are round.
ThemeClipCollectionView {
    itemIdentifier: "CoquetteClipItem"
    clipsCardEnds: true
    cardEndInset: WindowEffects.compositing ? 16 : 0
    loadingMessage: qsTr("♡ A moment...")
    card: Component {
        CoquetteClipCard {
            objectName: "coquetteClipCard"
        }
    }
}
