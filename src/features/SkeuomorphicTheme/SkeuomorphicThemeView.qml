import QtQuick
import Quellbox

// The Skeuomorphic family as the root view shows it: its container around its control bar and
// its clip history.
ThemeView {
    container: SkeuomorphicThemeContainer {}
    controlBar: SkeuomorphicControlBarView {
        objectName: "SkeuomorphicControlBarView"
    }
    history: SkeuomorphicClipHistoryView {
        objectName: "SkeuomorphicClipHistoryView"
    }
}
