import QtQuick
import Quellbox

// The Cyberpunk clip history: the shared history host around the Cyberpunk strip.
ThemeClipHistoryView {
    CyberpunkClipCollectionView {}
}
