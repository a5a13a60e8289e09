import QtQuick
import Quellbox

// The Cyberpunk family as the root view shows it: its container around its control bar and its
// clip history.
ThemeView {
    container: CyberpunkThemeContainer {}
    controlBar: CyberpunkControlBarView {
        objectName: "CyberpunkControlBarView"
    }
    history: CyberpunkClipHistoryView {
        objectName: "CyberpunkClipHistoryView"
    }
}
