import QtQuick
import Quellbox

// The Brutalism clip history: the shared history host around the Brutalism strip.
ThemeClipHistoryView {
    BrutalismClipCollectionView {}
}
