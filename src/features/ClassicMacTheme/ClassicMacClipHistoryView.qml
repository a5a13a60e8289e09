import QtQuick
import Quellbox

// The Classic Mac clip history: the shared history host around the Classic Mac strip.
ThemeClipHistoryView {
    ClassicMacClipCollectionView {}
}
