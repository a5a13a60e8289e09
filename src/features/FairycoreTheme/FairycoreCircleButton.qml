import QtQuick
import Quellbox

// A round button of the Fairycore bar: a glyph (or system symbol) in `tint` (sage unless the
// button names another colour of `colors`) centred in 26 × 26 on a circle of the tint at
// `fillOpacity`, outlined in it at `outlineOpacity`, the outline straddling the edge. Plain and never focusable, so the keyboard stays with the strip or the
// search field.
ThemeBarButton {
    id: button

    property string glyph
    property string symbol
    property real glyphSize: 13
    readonly property FairycorePalette colors: FairycorePalette {}
    property color tint: colors.sage
    property real glyphOpacity: 1
    property real fillOpacity: 0.12
    property real outlineOpacity: 0.28

    function tinted(alpha: real): color {
        return ThemeMix.withAlpha(tint, alpha)
    }

    implicitWidth: 26
    implicitHeight: 26

    background: ThemeShape {
        objectName: "circle"
        shape: ThemeShape.Ellipse
        fillColor: button.tinted(button.fillOpacity)
        strokeColor: button.tinted(button.outlineOpacity)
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
            color: button.tinted(button.glyphOpacity)
        }

        SystemSymbolIcon {
            objectName: "circleSymbol"
            anchors.centerIn: parent
            visible: button.symbol !== ""
            symbol: button.symbol
            color: button.tinted(button.glyphOpacity)
            pointSize: button.glyphSize
        }
    }
}
