import QtQuick
import Quellbox

// The Wabi-sabi family as the root view shows it: its container around its control bar and its
// clip history.
ThemeView {
    container: WabiSabiThemeContainer {}
    controlBar: WabiSabiControlBarView {
        objectName: "WabiSabiControlBarView"
    }
    history: WabiSabiClipHistoryView {
        objectName: "WabiSabiClipHistoryView"
    }
}
