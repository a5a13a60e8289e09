import QtQuick
import Quellbox

// The Pixel Art clip history: the shared history host around the Pixel Art strip.
ThemeClipHistoryView {
    PixelArtClipCollectionView {}
}
