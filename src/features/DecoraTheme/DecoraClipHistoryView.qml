import QtQuick
import Quellbox

// The Decora clip history: the shared history host around the Decora strip.
ThemeClipHistoryView {
    DecoraClipCollectionView {}
}
