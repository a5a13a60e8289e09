import QtQuick
import Quellbox

// A square control of the Cyberpunk bar: a monospaced glyph or a system symbol in `tone`,
// centred on black at 0.6 inside a 1-point border of `tone`, with a glow of `tone` at 0.3
// (radius 4). 36 × 36 unless the bar sizes it otherwise. Plain and never focusable, so the
// keyboard stays with the strip or the search field.
ThemeBarButton {
    id: button

    property color tone
    property string glyph
    property string symbol
    property real glyphSize: 16

    readonly property CyberpunkPalette colors: CyberpunkPalette {}

    implicitWidth: 36
    implicitHeight: 36

    background: Item {
        ThemeShadow {
            anchors.fill: parent
            blurRadius: 4
            color: ThemeMix.withAlpha(button.tone, 0.3)
        }

        Rectangle {
            objectName: "boxButtonFace"
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.6)
            border.width: 1
            border.color: button.tone
        }
    }

    contentItem: Item {
        Text {
            objectName: "boxButtonGlyph"
            anchors.centerIn: parent
            visible: button.symbol === ""
            text: button.glyph
            textFormat: Text.PlainText
            font.family: "JetBrains Mono"
            font.pixelSize: button.glyphSize
            font.weight: Font.Bold
            color: button.tone
        }

        SystemSymbolIcon {
            objectName: "boxButtonSymbol"
            anchors.centerIn: parent
            visible: button.symbol !== ""
            symbol: button.symbol
            pointSize: button.glyphSize
            color: button.tone
        }
    }
}
