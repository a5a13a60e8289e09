import QtQuick
import Quellbox

// The Hacker Terminal family as the root view shows it: its black, scan-lined container around
// its prompt-line control bar and its clip history.
ThemeView {
    container: HackerTerminalThemeContainer {}
    controlBar: HackerTerminalControlBarView {
        objectName: "HackerTerminalControlBarView"
    }
    history: HackerTerminalClipHistoryView {
        objectName: "HackerTerminalClipHistoryView"
    }
}
