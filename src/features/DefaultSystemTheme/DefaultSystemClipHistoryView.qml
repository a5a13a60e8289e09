import QtQuick
import Quellbox

// The default family's clip history: the shared history host around the default strip.
ThemeClipHistoryView {
    DefaultSystemClipCollectionView {}
}
