import QtQuick
import Quellbox

// A square button of the Brutalism bar: a heavy glyph (or a system symbol) centred in a box of
// 30 by 26 on a fill, under a 2-point ink stroke centred on its edge. Plain and never
// focusable, so the keyboard stays with the strip or the search field.
ThemeBarButton {
    id: button

    property string glyph
    property real glyphSize: 15
    property string symbol
    property color fillColor: colors.cream

    readonly property BrutalismPalette colors: BrutalismPalette {}

    implicitWidth: 30
    implicitHeight: 26

    background: ThemeShape {
        fillColor: button.fillColor
        strokeColor: button.colors.inkBlack
        strokeWidth: 2
    }

    contentItem: Item {
        Text {
            anchors.centerIn: parent
            visible: button.symbol === ""
            text: button.glyph
            textFormat: Text.PlainText
            font.family: "Inter"
            font.weight: Font.Black
            font.pixelSize: button.glyphSize
            color: button.colors.inkBlack
        }
        SystemSymbolIcon {
            anchors.centerIn: parent
            visible: button.symbol !== ""
            symbol: button.symbol
            pointSize: button.glyphSize
            color: button.colors.inkBlack
        }
    }
}
