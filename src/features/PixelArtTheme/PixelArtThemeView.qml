import QtQuick
import Quellbox

// The Pixel Art family as the root view shows it: its container around its control bar and its
// clip history.
ThemeView {
    container: PixelArtThemeContainer {}
    controlBar: PixelArtControlBarView {
        objectName: "PixelArtControlBarView"
    }
    history: PixelArtClipHistoryView {
        objectName: "PixelArtClipHistoryView"
    }
}
