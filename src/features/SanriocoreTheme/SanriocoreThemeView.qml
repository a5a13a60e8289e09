import QtQuick
import Quellbox

// The Sanriocore family as the root view shows it: its container around its control bar and
// its clip history.
ThemeView {
    container: SanriocoreThemeContainer {}
    controlBar: SanriocoreControlBarView {
        objectName: "SanriocoreControlBarView"
    }
    history: SanriocoreClipHistoryView {
        objectName: "SanriocoreClipHistoryView"
    }
}
