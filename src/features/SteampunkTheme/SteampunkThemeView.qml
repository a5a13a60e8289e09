import QtQuick
import Quellbox

// The Steampunk family as the root view shows it: its container around its control bar and its
// clip history.
ThemeView {
    container: SteampunkThemeContainer {}
    controlBar: SteampunkControlBarView {
        objectName: "SteampunkControlBarView"
    }
    history: SteampunkClipHistoryView {
        objectName: "SteampunkClipHistoryView"
    }
}
