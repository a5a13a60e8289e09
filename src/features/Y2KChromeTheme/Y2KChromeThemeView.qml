import QtQuick
import Quellbox

// The Y2K Chrome family as the root view shows it: its container around its control bar and
// its clip history.
ThemeView {
    container: Y2KChromeThemeContainer {}
    controlBar: Y2KChromeControlBarView {
        objectName: "Y2KChromeControlBarView"
    }
    history: Y2KChromeClipHistoryView {
        objectName: "Y2KChromeClipHistoryView"
    }
}
