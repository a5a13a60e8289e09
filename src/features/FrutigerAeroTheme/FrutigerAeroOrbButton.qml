import QtQuick
import Quellbox

// A glossy orb of the Frutiger Aero bar: a 34-point disc from white at 0.95 (top leading) to
// its tint at 0.6 (bottom trailing) with a white highlight ellipse (22 × 12) 9 above its centre,
// the symbol in deep blue, and a soft blue shadow under the whole. Plain and never focusable,
// so the keyboard stays with the strip or the search field.
ThemeBarButton {
    id: orb

    readonly property FrutigerAeroPalette colors: FrutigerAeroPalette {}
    property string symbol
    property real symbolSize: 14
    property color tint: colors.skyBlue

    implicitWidth: 34
    implicitHeight: 34

    background: Item {
        ThemeShadow {
            anchors.fill: parent
            radius: width / 2
            blurRadius: 4
            offsetY: 2
            color: ThemeMix.withAlpha(orb.colors.deepBlue, 0.2)
        }

        ThemeShape {
            objectName: "orbDisc"
            anchors.fill: parent
            shape: ThemeShape.Ellipse
            fillGradient: ThemeGradient {
                start: Qt.point(0, 0)
                end: Qt.point(1, 1)
                colors: [Qt.rgba(1, 1, 1, 0.95), ThemeMix.withAlpha(orb.tint, 0.6)]
            }
        }

        ThemeShape {
            objectName: "orbHighlight"
            x: (parent.width - width) / 2
            y: (parent.height - height) / 2 - 9
            width: 22
            height: 12
            shape: ThemeShape.Ellipse
            fillColor: Qt.rgba(1, 1, 1, 0.6)
        }
    }

    contentItem: SystemSymbolIcon {
        objectName: "orbSymbol"
        symbol: orb.symbol
        color: orb.colors.deepBlue
        pointSize: orb.symbolSize
    }
}
