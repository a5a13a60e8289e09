import QtQuick
import Quellbox

// The Glassmorphism clip history: the shared history host around the Glassmorphism strip.
ThemeClipHistoryView {
    GlassmorphismClipCollectionView {}
}
