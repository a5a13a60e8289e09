import QtQuick
import Quellbox

// The Coquette family as the root view shows it: its container around its control bar and its
// clip history.
ThemeView {
    container: CoquetteThemeContainer {}
    controlBar: CoquetteControlBarView {
        objectName: "CoquetteControlBarView"
    }
    history: CoquetteClipHistoryView {
        objectName: "CoquetteClipHistoryView"
    }
}
