import QtQuick
import Quellbox

// The Liquid Glass family as the root view shows it: its container around its control bar and
// its clip history.
ThemeView {
    container: LiquidGlassThemeContainer {}
    controlBar: LiquidGlassControlBarView {
        objectName: "LiquidGlassControlBarView"
    }
    history: LiquidGlassClipHistoryView {
        objectName: "LiquidGlassClipHistoryView"
    }
}
