import QtQuick
import Quellbox

// The Y2K Chrome clip history: the shared history host around the Y2K Chrome strip.
ThemeClipHistoryView {
    Y2KChromeClipCollectionView {}
}
