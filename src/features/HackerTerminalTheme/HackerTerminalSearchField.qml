import QtQuick
import Quellbox

// The Hacker Terminal prompt row, shown while AppState.showSearch is true: 280 wide on the
// near-black green ground under a green frame with a faint green glow, holding the prompt "$",
// the query (bound to AppState.searchQuery, with no prompt text behind it) and the red "^C" that
// closes the search. It takes the keyboard when it appears; Escape closes it too.
Item {
    id: field

    readonly property ThemeSearchInput input: input
    readonly property HackerTerminalPalette colors: HackerTerminalPalette {}

    implicitWidth: 280
    implicitHeight: Math.max(prompt.implicitHeight, input.implicitHeight, close.implicitHeight) + 2 * 5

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

    Row {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 6

        Text {
            id: prompt
            objectName: "searchPromptSign"
            anchors.verticalCenter: parent.verticalCenter
            text: "$"
            textFormat: Text.PlainText
            font.family: "JetBrains Mono"
            font.pixelSize: 13
            font.weight: Font.Bold
            color: field.colors.matrixGreen
        }

        ThemeSearchInput {
            id: input
            objectName: "searchInput"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - prompt.width - close.width - 2 * parent.spacing
            color: field.colors.matrixGreen
            selectionColor: field.colors.matrixGreen
            selectedTextColor: "black"
            font.family: "JetBrains Mono"
            font.pixelSize: 13
            font.weight: Font.Medium
        }

        ThemeBarButton {
            id: close
            objectName: "searchClearButton"
            hint: qsTr("Close Search")
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: implicitContentWidth
            implicitHeight: implicitContentHeight
            contentItem: Text {
                objectName: "searchClearLabel"
                text: "^C"
                textFormat: Text.PlainText
                font.family: "JetBrains Mono"
                font.pixelSize: 10
                font.weight: Font.Bold
                color: Qt.rgba(1, 0.25, 0.25, 1)
            }
            onClicked: input.close()

            HoverHandler {
                cursorShape: Qt.PointingHandCursor
            }
        }
    }
}
