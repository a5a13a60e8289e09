import QtQuick
import Quellbox

// The Cyberpunk search box, shown while AppState.showSearch is true: 300 wide, a terminal
// prompt on black at 0.6 inside a 1-point cyan border with a faint cyan glow: the terminal
// symbol, "SYS.SEARCH_>", the query (bound to AppState.searchQuery; no prompt behind it) and
// "[ABORT]". It takes the keyboard when it appears; Escape or "[ABORT]" closes it and empties
// the query.
ThemeSearchField {
    id: field

    readonly property CyberpunkPalette colors: CyberpunkPalette {}

    width: 300
    verticalMargin: 6

    ThemeShadow {
        anchors.fill: parent
        blurRadius: 4
        color: ThemeMix.withAlpha(field.colors.neonCyan, 0.3)
    }

    Rectangle {
        objectName: "searchBox"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.6)
        border.width: 1
        border.color: field.colors.neonCyan
    }

    // qmllint disable unqualified
    glyph: Row {
        spacing: 6

        SystemSymbolIcon {
            objectName: "searchGlyph"
            anchors.verticalCenter: parent.verticalCenter
            symbol: "terminal.fill"
            color: field.colors.neonCyan
            pointSize: 13
        }

        Text {
            objectName: "searchLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("SYS.SEARCH_>")
            textFormat: Text.PlainText
            font.family: "JetBrains Mono"
            font.pixelSize: 12
            font.weight: Font.Bold
            color: ThemeMix.withAlpha(field.colors.neonCyan, 0.8)
        }
    }
    // qmllint enable unqualified

    prompt: ""
    textColor: field.colors.neonCyan
    // Inverse video, as a terminal marks a selection.
    selectionColor: field.colors.neonCyan
    selectedTextColor: "black"
    font.family: "JetBrains Mono"
    font.pixelSize: 14
    font.weight: Font.Bold

    // qmllint disable unqualified
    closeMark: Text {
        text: qsTr("[ABORT]")
        textFormat: Text.PlainText
        font.family: "JetBrains Mono"
        font.pixelSize: 10
        font.weight: Font.Bold
        color: field.colors.neonPink
    }
    // qmllint enable unqualified
}
