import QtQuick
import Quellbox

// A round button of the Sanriocore bar: a rose "✦" (or a system symbol in the bar's purple)
// centred in 28 × 28 on a pastel disc. Plain and never focusable, so the keyboard stays with
// the strip or the search field.
ThemeBarButton {
    id: button

    readonly property SanriocorePalette colors: SanriocorePalette {}

    property real glyphSize: 15
    property string symbol
    property color discColor: ThemeMix.withAlpha(colors.petalPink, 0.6)

    implicitWidth: 28
    implicitHeight: 28

    background: ThemeShape {
        objectName: "disc"
        shape: ThemeShape.Ellipse
        fillColor: button.discColor
    }

    contentItem: Item {
        Text {
            objectName: "discGlyph"
            anchors.centerIn: parent
            visible: button.symbol === ""
            text: qsTr("✦")
            font.family: "Inter"
            font.pixelSize: button.glyphSize
            color: button.colors.roseAccent
        }

        SystemSymbolIcon {
            objectName: "discSymbol"
            anchors.centerIn: parent
            visible: button.symbol !== ""
            symbol: button.symbol
            pointSize: button.glyphSize
            color: button.colors.barPurple
        }
    }
}
