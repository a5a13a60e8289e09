import QtQuick
import Quellbox

// A round glass button of the Liquid Glass bar: the symbol on a 34-point circle of the
// ultra-thin material under white at 0.14, ringed by a white-to-blue gradient. Plain and never
// focusable, so the keyboard stays with the strip or the search field.
ThemeBarButton {
    id: button

    property string symbol

    implicitWidth: 34
    implicitHeight: 34

    background: Item {
        ThemeMaterial {
            anchors.fill: parent
            material: ThemeMaterial.UltraThin
            shape: ThemeShape.Ellipse
        }

        ThemeShape {
            objectName: "iconButtonCircle"
            anchors.fill: parent
            shape: ThemeShape.Ellipse
            fillColor: Qt.rgba(1, 1, 1, 0.14)
            strokeWidth: 1
            strokeGradient: LiquidGlassRimGradient {
                colors: [Qt.rgba(1, 1, 1, 0.7), Qt.rgba(0.7, 0.85, 1.0, 0.3), Qt.rgba(1, 1, 1, 0.06)]
            }
        }
    }

    contentItem: SystemSymbolIcon {
        symbol: button.symbol
        color: ThemeMix.withAlpha(SystemColors.label, SystemColors.label.a * 0.7)
        pointSize: 15
    }
}
