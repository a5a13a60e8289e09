import QtQuick
import Quellbox

// The Fairycore family as the root view shows it: its container around its control bar and its
// clip history.
ThemeView {
    container: FairycoreThemeContainer {}
    controlBar: FairycoreControlBarView {
        objectName: "FairycoreControlBarView"
    }
    history: FairycoreClipHistoryView {
        objectName: "FairycoreClipHistoryView"
    }
}
