import QtQuick
import Quellbox

// A round glass button of the Glassmorphism bar: the symbol on a 36-point disc of white at 0.2
// with a white gradient ring and a faint shadow. Plain and never focusable, so the keyboard
// stays with the strip or the search field.
ThemeBarButton {
    id: button

    property string symbol

    implicitWidth: 36
    implicitHeight: 36

    background: Item {
        ThemeShadow {
            anchors.fill: parent
            radius: width / 2
            blurRadius: 5
            offsetY: 2
            color: Qt.rgba(0, 0, 0, 0.05)
        }

        ThemeShape {
            objectName: "glassButtonDisc"
            anchors.fill: parent
            shape: ThemeShape.Ellipse
            fillColor: Qt.rgba(1, 1, 1, 0.2)
            strokeWidth: 1
            strokeGradient: GlassmorphismRimGradient {
                from: 0.6
                to: 0.1
            }
        }
    }

    contentItem: SystemSymbolIcon {
        symbol: button.symbol
        color: ThemeMix.withAlpha(SystemColors.label, SystemColors.label.a * 0.7)
        pointSize: 16
    }
}
