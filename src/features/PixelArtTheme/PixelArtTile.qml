import QtQuick
import Quellbox

// A square tile of the Pixel Art bar: a glyph or a system symbol in black, centred on a flat
// fill under a 3-point black border inside its edge, over a hard black shadow 4 right and 4
// down. 36 × 36 unless the tile takes its content's size and a padding. Plain, with no hover
// look, and never focusable, so the keyboard stays with the strip or the search field.
ThemeBarButton {
    id: tile

    property string glyph
    property string symbol
    property color fillColor: "white"

    implicitWidth: 36
    implicitHeight: 36

    background: Item {
        Rectangle {
            objectName: "tileShadow"
            x: 4
            y: 4
            width: parent.width
            height: parent.height
            color: "black"
        }

        Rectangle {
            objectName: "tileFace"
            anchors.fill: parent
            color: tile.fillColor
            border.width: 3
            border.color: "black"
        }
    }

    // The 18-point box a 16-point symbol is drawn in (what the padded magnifier tile measures).
    contentItem: Item {
        implicitWidth: 18
        implicitHeight: 18

        Text {
            objectName: "tileGlyph"
            anchors.centerIn: parent
            visible: tile.symbol === ""
            text: tile.glyph
            textFormat: Text.PlainText
            font.family: "JetBrains Mono"
            font.weight: Font.ExtraBold
            font.pixelSize: 16
            color: "black"
        }

        SystemSymbolIcon {
            objectName: "tileSymbol"
            anchors.centerIn: parent
            visible: tile.symbol !== ""
            symbol: tile.symbol
            pointSize: 16
            color: "black"
        }
    }
}
