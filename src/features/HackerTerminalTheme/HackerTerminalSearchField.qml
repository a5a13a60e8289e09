import QtQuick
import Quellbox

// The Hacker Terminal prompt row, shown while AppState.showSearch is true: 280 wide on the
// near-black green ground under a green frame with a faint green glow, holding the prompt "$",
// the query (bound to AppState.searchQuery, with no prompt text behind it) and the red "^C" that
// closes the search. It takes the keyboard when it appears; Escape closes it too.
ThemeSearchField {
    id: field

    readonly property HackerTerminalPalette colors: HackerTerminalPalette {}

    implicitWidth: 280

    ThemeShadow {
        objectName: "searchFieldGlow"
        anchors.fill: parent
        radius: 2
        blurRadius: 4
        color: ThemeMix.withAlpha(field.colors.matrixGreen, 0.25)
    }

    HackerTerminalFrame {
        objectName: "searchFieldFrame"
        anchors.fill: parent
        fillColor: field.colors.keyGround
        strokeColor: ThemeMix.withAlpha(field.colors.matrixGreen, 0.7)
    }

    // qmllint disable unqualified
    glyph: Text {
        objectName: "searchPromptSign"
        text: "$"
        textFormat: Text.PlainText
        font.family: "JetBrains Mono"
        font.pixelSize: 13
        font.weight: Font.Bold
        color: field.colors.matrixGreen
    }
    // qmllint enable unqualified

    prompt: ""
    textColor: field.colors.matrixGreen
    selectionColor: field.colors.matrixGreen
    selectedTextColor: "black"
    font.family: "JetBrains Mono"
    font.pixelSize: 13
    font.weight: Font.Medium

    closeMark: Text {
        objectName: "searchClearLabel"
        text: "^C"
        textFormat: Text.PlainText
        font.family: "JetBrains Mono"
        font.pixelSize: 10
        font.weight: Font.Bold
        color: Qt.rgba(1, 0.25, 0.25, 1)

        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }
    }
}
