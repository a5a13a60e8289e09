import QtQuick
import Quellbox

// A key of the Hacker Terminal bar: a bold JetBrains Mono label, padded, on the near-black green
// ground under a hairline frame. Plain and never focusable, so the keyboard stays with the strip
// or the search field; the pointer turns into the pointing hand over it.
ThemeBarButton {
    id: key

    property real pixelSize: 13
    property color textColor
    property color strokeColor

    readonly property HackerTerminalPalette colors: HackerTerminalPalette {}

    horizontalPadding: 8
    verticalPadding: 4
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding

    background: HackerTerminalFrame {
        objectName: key.objectName + "Frame"
        fillColor: key.colors.keyGround
        strokeColor: key.strokeColor
    }
    contentItem: Text {
        objectName: key.objectName + "Label"
        text: key.text
        textFormat: Text.PlainText
        font.family: "JetBrains Mono"
        font.pixelSize: key.pixelSize
        font.weight: Font.Bold
        color: key.textColor
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
