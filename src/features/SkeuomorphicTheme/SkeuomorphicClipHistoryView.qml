import QtQuick
import Quellbox

// The Skeuomorphic clip history: the shared history host around the Skeuomorphic strip.
ThemeClipHistoryView {
    SkeuomorphicClipCollectionView {}
}
