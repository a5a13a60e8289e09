import QtQuick
import Quellbox

// The default control bar's search field, shown while AppState.showSearch is true: a glass
// capsule 300 wide with the magnifying glass, the query (bound to AppState.searchQuery, with
// "Search" behind it while empty) and a clear button. It takes the keyboard when it appears;
// Escape or the clear button closes it and empties the query. Its ink is white on the dark
// panel and the label colour on the light one, where white on the veiled grey reads at about
// 2:1.
ThemeSearchField {
    id: field

    readonly property color ink: ColorScheme.effectiveDark ? "white" : SystemColors.label

    function inkAt(opacity) {
        return ThemeMix.withAlpha(ink, ink.a * opacity)
    }

    width: 300
    height: 28

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(1, 1, 1, 0.2)
        antialiasing: true
    }

    glassColor: field.ink
    glassSize: 13
    prompt: qsTr("Search")
    // White at 0.8 fades to 3.7:1 where a light window shows through the dark panel.
    promptColor: field.inkAt(ColorScheme.effectiveDark ? 1 : 0.8)
    textColor: field.ink
    selectionColor: field.inkAt(0.35)
    selectedTextColor: field.ink
    font.family: "Inter"
    font.pixelSize: 13
    closeWidth: 15
    closeHeight: 15
    closeColor: field.inkAt(0.6)
}
