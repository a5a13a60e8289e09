import QtQuick
import Quellbox

// The Frutiger Aero clip history: the shared history host around the Frutiger Aero strip.
ThemeClipHistoryView {
    FrutigerAeroClipCollectionView {}
}
