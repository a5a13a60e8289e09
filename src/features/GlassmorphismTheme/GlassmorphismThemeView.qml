import QtQuick
import Quellbox

// The Glassmorphism family as the root view shows it: its container around its control bar and
// its clip history.
ThemeView {
    container: GlassmorphismThemeContainer {}
    controlBar: GlassmorphismControlBarView {
        objectName: "GlassmorphismControlBarView"
    }
    history: GlassmorphismClipHistoryView {
        objectName: "GlassmorphismClipHistoryView"
    }
}
