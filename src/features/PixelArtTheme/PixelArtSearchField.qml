import QtQuick
import Quellbox

// The Pixel Art search field, shown while AppState.showSearch is true: exactly 300 wide, white
// under a 3-point black border over a hard black shadow 4 right and 4 down, holding the
// magnifying glass, the query in JetBrains Mono Bold (bound to AppState.searchQuery, "SEARCH"
// behind it while empty) and the "X" that closes the search. It takes the keyboard when it
// appears; Escape closes it too.
ThemeSearchField {
    id: field

    readonly property color accent: SystemColors.inScheme(false).accent

    implicitWidth: 300
    // An even height on whole points, centred in the bar on a pixel.
    implicitHeight: 2 * Math.ceil(contentHeight / 2) + 2 * 6

    Rectangle {
        objectName: "searchFieldShadow"
        x: 4
        y: 4
        width: parent.width
        height: parent.height
        color: "black"
    }

    Rectangle {
        objectName: "searchFieldFace"
        anchors.fill: parent
        color: "white"
        border.width: 3
        border.color: "black"
    }

    glassColor: "black"
    glassSize: 13
    prompt: qsTr("SEARCH")
    // The field is white in either scheme: the light scheme's prompt colour.
    promptColor: SystemColors.inScheme(false).placeholder
    textColor: "black"
    selectionColor: ThemeMix.withAlpha(field.accent, 0.35)
    selectedTextColor: "black"
    font.family: "JetBrains Mono"
    font.weight: Font.Bold
    font.pixelSize: 14

    closeMark: Text {
        objectName: "searchClearText"
        text: qsTr("X")
        textFormat: Text.PlainText
        font.family: "JetBrains Mono"
        font.weight: Font.ExtraBold
        font.pixelSize: 14
        color: "black"
    }
}
