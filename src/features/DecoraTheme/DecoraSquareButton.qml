import QtQuick
import Quellbox

// A square button of the Decora bar: a heavy neon glyph (or a system symbol) centred in 28 × 28
// on the bar's black at 0.7, rounded by 5, under a 1.5-point outline in the glyph's neon.
// Plain and never focusable, so the keyboard stays with the strip or the search field.
ThemeBarButton {
    id: button

    property string glyph
    property real glyphSize: 14
    property string symbol
    property color neon
    property real outlineOpacity: 1

    readonly property DecoraPalette colors: DecoraPalette {}

    implicitWidth: 28
    implicitHeight: 28

    background: ThemeShape {
        objectName: "squarePlate"
        radius: 5
        fillColor: ThemeMix.withAlpha(button.colors.black, 0.7)
        strokeColor: ThemeMix.withAlpha(button.neon, button.outlineOpacity)
        strokeWidth: 1.5
    }

    contentItem: Item {
        Text {
            objectName: "squareGlyph"
            anchors.centerIn: parent
            visible: button.symbol === ""
            text: button.glyph
            textFormat: Text.PlainText
            font.family: "Inter"
            font.pixelSize: button.glyphSize
            font.weight: Font.Black
            color: button.neon
        }

        SystemSymbolIcon {
            objectName: "squareSymbol"
            anchors.centerIn: parent
            visible: button.symbol !== ""
            symbol: button.symbol
            pointSize: button.glyphSize
            color: button.neon
        }
    }
}
