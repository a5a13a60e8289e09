import QtQuick
import Quellbox

// The Liquid Glass clip history: the shared history host around the Liquid Glass strip.
ThemeClipHistoryView {
    LiquidGlassClipCollectionView {}
}
