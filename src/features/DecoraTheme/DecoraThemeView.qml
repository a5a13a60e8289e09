import QtQuick
import Quellbox

// The Decora family as the root view shows it: its container around its control bar and its
// clip history.
ThemeView {
    container: DecoraThemeContainer {}
    controlBar: DecoraControlBarView {
        objectName: "DecoraControlBarView"
    }
    history: DecoraClipHistoryView {
        objectName: "DecoraClipHistoryView"
    }
}
