import QtQuick
import Quellbox

// The Sanriocore clip history: the shared history host around the Sanriocore strip.
ThemeClipHistoryView {
    SanriocoreClipCollectionView {}
}
