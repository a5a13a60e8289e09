import QtQuick
import Quellbox

// The Fairycore strip: the shared clip strip under the item identifier "FairycoreClipItem", one
// FairycoreClipCard per clip. Cards grow and cast shadows past their cells, so the strip cuts
// them only at its ends, a point in from the panel's edges.
ThemeClipCollectionView {
    itemIdentifier: "FairycoreClipItem"
    clipsCards: false
    clipsCardEnds: true
    cardEndInset: 1
    loadingMessage: qsTr("✦ Wandering...")
    card: Component {
        FairycoreClipCard {
            objectName: "fairycoreClipCard"
        }
    }
}
