import QtQuick
import Quellbox

// The Decora strip: the shared clip strip under the item identifier "DecoraClipItem", one
// DecoraClipCard per clip. Cards grow and cast their neon shadows past their cells, so the strip
// cuts them only at its ends, as far in as the panel's corners are round.
ThemeClipCollectionView {
    itemIdentifier: "DecoraClipItem"
    clipsCardEnds: true
    cardEndInset: WindowEffects.compositing ? 12 : 0
    loadingMessage: qsTr("★ Loading...")
    card: Component {
        DecoraClipCard {
            objectName: "decoraClipCard"
        }
    }
}
