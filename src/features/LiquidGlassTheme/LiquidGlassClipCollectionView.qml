import QtQuick
import Quellbox

// The Liquid Glass strip: the shared clip strip under the item identifier "LiquidGlassClipItem",
// one LiquidGlassClipCard per clip. Cards grow, glow and cast shadows past the strip's insets,
// so the strip does not cut them at its sides.
ThemeClipCollectionView {
    itemIdentifier: "LiquidGlassClipItem"
    clipsCards: false
    // TODO(kit): clipsCardEnds: true; cardEndInset: 7, so no scrolled card body enters the
    // panel's rounded lower corners.
    loadingMessage: qsTr("Processing...")
    card: Component {
        LiquidGlassClipCard {
            objectName: "liquidGlassClipCard"
        }
    }
}
