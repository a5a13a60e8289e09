import QtQuick
import Quellbox

// The Fairycore clip history: the shared history host around the Fairycore strip.
ThemeClipHistoryView {
    FairycoreClipCollectionView {}
}
