import QtQuick
import Quellbox

// A ring button of the Wabi-sabi bar: a hairline circle of light ink, 26 across, around a
// mid-ink symbol. Plain and never focusable, so the keyboard stays with the strip or the search
// field.
ThemeBarButton {
    id: button

    readonly property WabiSabiPalette colors: WabiSabiPalette {}

    property string symbol
    property real ringOpacity: 0.45

    implicitWidth: 26
    implicitHeight: 26

    background: ThemeShape {
        objectName: "ring"
        shape: ThemeShape.Ellipse
        strokeColor: ThemeMix.withAlpha(button.colors.inkLight, button.ringOpacity)
        strokeWidth: 1
    }

    contentItem: Item {
        SystemSymbolIcon {
            objectName: "ringSymbol"
            anchors.centerIn: parent
            symbol: button.symbol
            pointSize: 12
            color: button.colors.inkMid
        }
    }
}
