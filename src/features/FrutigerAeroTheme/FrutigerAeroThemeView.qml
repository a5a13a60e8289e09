import QtQuick
import Quellbox

// The Frutiger Aero family as the root view shows it: its container around its control bar and
// its clip history.
ThemeView {
    container: FrutigerAeroThemeContainer {}
    controlBar: FrutigerAeroControlBarView {
        objectName: "FrutigerAeroControlBarView"
    }
    history: FrutigerAeroClipHistoryView {
        objectName: "FrutigerAeroClipHistoryView"
    }
}
