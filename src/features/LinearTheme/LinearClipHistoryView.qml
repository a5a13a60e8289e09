import QtQuick
import Quellbox

// The Linear clip history: the shared history host around the Linear strip.
ThemeClipHistoryView {
    LinearClipCollectionView {}
}
