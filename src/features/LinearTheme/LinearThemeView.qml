import QtQuick
import Quellbox

// The Linear family as the root view shows it: its container around its control bar and its
// clip history.
ThemeView {
    container: LinearThemeContainer {}
    controlBar: LinearControlBarView {
        objectName: "LinearControlBarView"
    }
    history: LinearClipHistoryView {
        objectName: "LinearClipHistoryView"
    }
}
