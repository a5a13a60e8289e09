import QtQuick
import Quellbox

// The Hacker Terminal clip history: the shared history host around the Hacker Terminal strip.
ThemeClipHistoryView {
    HackerTerminalClipCollectionView {}
}
