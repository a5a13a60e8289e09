import QtQuick
import Quellbox

// The Wabi-sabi clip history: the shared history host around the Wabi-sabi strip.
ThemeClipHistoryView {
    WabiSabiClipCollectionView {}
}
