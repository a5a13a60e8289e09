import QtQuick
import Quellbox

// A round button of the Coquette bar: a mauve glyph (or system symbol) centred in 26 × 26 on a
// cherry circle with a rose outline straddling its edge, each at the opacity the bar gives.
// Plain and never focusable, so the keyboard stays with the strip or the search field.
ThemeBarButton {
    id: button

    property string glyph
    property real glyphSize: 13
    property string symbol
    property real glyphOpacity: 1
    property real fillOpacity: 0.5
    property real outlineOpacity: 0.4

    readonly property CoquettePalette colors: CoquettePalette {}

    implicitWidth: 26
    implicitHeight: 26

    background: ThemeShape {
        objectName: "circle"
        shape: ThemeShape.Ellipse
        fillColor: ThemeMix.withAlpha(button.colors.cherryDark, button.fillOpacity)
        strokeColor: ThemeMix.withAlpha(button.colors.roseDeep, button.outlineOpacity)
        strokeWidth: 1
    }

    contentItem: Item {
        Text {
            objectName: "circleGlyph"
            anchors.centerIn: parent
            visible: button.symbol === ""
            text: button.glyph
            font.family: "Inter"
            font.pixelSize: button.glyphSize
            color: ThemeMix.withAlpha(button.colors.dustyMauve, button.glyphOpacity)
        }

        SystemSymbolIcon {
            objectName: "circleSymbol"
            anchors.centerIn: parent
            visible: button.symbol !== ""
            symbol: button.symbol
            color: ThemeMix.withAlpha(button.colors.dustyMauve, button.glyphOpacity)
            pointSize: button.glyphSize
        }
    }
}
