import QtQuick
import QtQuick.Templates as T
import Quellbox

// A round button of the Coquette bar: a glyph (or a system symbol) centred in 26 × 26 on a
// cherry circle with a rose outline straddling its edge. Plain and never focusable, so the
// keyboard stays with the strip or the search field.
T.AbstractButton {
    id: button

    property string glyph
    property real glyphSize: 13
    property string symbol
    property color glyphColor
    property color fillColor
    property color outlineColor

    focusPolicy: Qt.NoFocus
    implicitWidth: 26
    implicitHeight: 26

    background: ThemeShape {
        objectName: "circle"
        shape: ThemeShape.Ellipse
        fillColor: button.fillColor
        strokeColor: button.outlineColor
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
            color: button.glyphColor
        }

        SystemSymbolIcon {
            objectName: "circleSymbol"
            anchors.centerIn: parent
            visible: button.symbol !== ""
            symbol: button.symbol
            color: button.glyphColor
            pointSize: button.glyphSize
        }
    }
}
