import QtQuick
import Quellbox

// A brass disc button of the Steampunk bar: the symbol, 15 points in black at 0.8, on a disc
// 30 across shading from light brass at its top to dark brass at its foot, over a shadow 2
// below. Plain and never focusable, so the keyboard stays with the strip or the search field.
ThemeBarButton {
    id: button

    readonly property SteampunkPalette colors: SteampunkPalette {}

    property string symbol

    implicitWidth: 30
    implicitHeight: 30

    background: Item {
        ThemeShadow {
            anchors.fill: parent
            radius: width / 2
            blurRadius: 2
            offsetY: 2
            color: Qt.rgba(0, 0, 0, 0.5)
        }

        ThemeShape {
            objectName: "brassDisc"
            anchors.fill: parent
            shape: ThemeShape.Ellipse
            fillGradient: ThemeGradient {
                start: Qt.point(0, 0)
                end: Qt.point(0, 1)
                colors: [button.colors.brassLight, button.colors.brassDark]
            }
        }
    }

    contentItem: SystemSymbolIcon {
        objectName: "brassDiscSymbol"
        symbol: button.symbol
        color: Qt.rgba(0, 0, 0, 0.8)
        pointSize: 15
    }
}
