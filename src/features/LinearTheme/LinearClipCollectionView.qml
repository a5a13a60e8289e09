import QtQuick
import Quellbox

// The Linear strip: the shared clip strip under the item identifier "LinearClipItem", one
// LinearClipCard per clip. Cards lift and cast shadows and a glow past their cells, so the strip
// cuts them only at its ends, as far in as the panel's corners are round.
ThemeClipCollectionView {
    itemIdentifier: "LinearClipItem"
    clipsCardEnds: true
    cardEndInset: WindowEffects.compositing ? 12 : 0
    loadingMessage: qsTr("Waiting for AI...")
    card: Component {
        LinearClipCard {
            objectName: "linearClipCard"
        }
    }
}
