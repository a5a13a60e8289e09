import QtQuick
import Quellbox

// The Liquid Glass strip: the shared clip strip under the item identifier "LiquidGlassClipItem",
// one LiquidGlassClipCard per clip. Cards grow, glow and cast shadows past the strip's insets,
// so the strip cuts them only at its ends, 7 in from the panel's edges, where no scrolled card
// body enters the panel's rounded lower corners.
ThemeClipCollectionView {
    itemIdentifier: "LiquidGlassClipItem"
    clipsCards: false
    clipsCardEnds: true
    cardEndInset: 7
    loadingMessage: qsTr("Processing...")
    card: Component {
        LiquidGlassClipCard {
            objectName: "liquidGlassClipCard"
        }
    }
}
