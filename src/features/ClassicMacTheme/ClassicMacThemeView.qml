import QtQuick
import Quellbox

// The Classic Mac family as the root view shows it: its window around its control bar and its
// clip history.
ThemeView {
    container: ClassicMacThemeContainer {}
    controlBar: ClassicMacControlBarView {
        objectName: "ClassicMacControlBarView"
    }
    history: ClassicMacClipHistoryView {
        objectName: "ClassicMacClipHistoryView"
    }
}
