import QtQuick
import Quellbox

// The Steampunk clip history: the shared history host around the Steampunk strip.
ThemeClipHistoryView {
    SteampunkClipCollectionView {}
}
