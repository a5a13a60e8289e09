import QtQuick
import Quellbox

// The default family as the root view shows it: its container around its control bar and its
// clip history.
ThemeView {
    container: DefaultSystemThemeContainer {}
    controlBar: DefaultSystemControlBarView {
        objectName: "DefaultSystemControlBarView"
    }
    history: DefaultSystemClipHistoryView {
        objectName: "DefaultSystemClipHistoryView"
    }
}
