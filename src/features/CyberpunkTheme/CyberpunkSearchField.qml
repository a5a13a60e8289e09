import QtQuick
import Quellbox

// The Cyberpunk search box, shown while AppState.showSearch is true: 300 wide, a terminal
// prompt on black at 0.6 inside a 1-point cyan border with a faint cyan glow: the terminal
// symbol, "SYS.SEARCH_>", the query (bound to AppState.searchQuery; no prompt behind it) and
// "[ABORT]". It takes the keyboard when it appears; Escape or "[ABORT]" closes it and empties
// the query.
Item {
    id: field

    readonly property ThemeSearchInput input: input
    readonly property CyberpunkPalette colors: CyberpunkPalette {}

    width: 300
    height: Math.max(glyph.implicitHeight, label.implicitHeight, input.implicitHeight, abort.implicitHeight) + 12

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

    Row {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 6

        SystemSymbolIcon {
            id: glyph
            objectName: "searchGlyph"
            anchors.verticalCenter: parent.verticalCenter
            symbol: "terminal.fill"
            color: field.colors.neonCyan
            pointSize: 13
        }

        Text {
            id: label
            objectName: "searchLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("SYS.SEARCH_>")
            textFormat: Text.PlainText
            font.family: "JetBrains Mono"
            font.pixelSize: 12
            font.weight: Font.Bold
            color: ThemeMix.withAlpha(field.colors.neonCyan, 0.8)
        }

        ThemeSearchInput {
            id: input
            objectName: "searchInput"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - glyph.width - label.width - abort.width - 3 * parent.spacing
            color: field.colors.neonCyan
            // Inverse video, as a terminal marks a selection.
            selectionColor: field.colors.neonCyan
            selectedTextColor: "black"
            font.family: "JetBrains Mono"
            font.pixelSize: 14
            font.weight: Font.Bold
        }

        ThemeBarButton {
            id: abort
            objectName: "searchClearButton"
            hint: qsTr("Close Search")
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: implicitContentWidth
            implicitHeight: implicitContentHeight
            contentItem: Text {
                text: qsTr("[ABORT]")
                textFormat: Text.PlainText
                font.family: "JetBrains Mono"
                font.pixelSize: 10
                font.weight: Font.Bold
                color: field.colors.neonPink
            }
            onClicked: input.close()
        }
    }
}
