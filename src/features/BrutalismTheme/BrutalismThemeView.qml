import QtQuick
import Quellbox

// The Brutalism family as the root view shows it: its gridded cream container around its
// control bar and its clip history.
ThemeView {
    container: BrutalismThemeContainer {}
    controlBar: BrutalismControlBarView {
        objectName: "BrutalismControlBarView"
    }
    history: BrutalismClipHistoryView {
        objectName: "BrutalismClipHistoryView"
    }
}
