import QtQuick
import Quellbox

// The Coquette clip history: the shared history host around the Coquette strip.
ThemeClipHistoryView {
    CoquetteClipCollectionView {}
}
