import QtQuick
import Quellbox

// A round button of the default control bar: a symbol on a 28-point circle of white at 0.2,
// white on the dark panel and the label colour on the light one, as the search field's. Plain
// and never focusable, so the keyboard stays with the strip or the search field.
ThemeBarButton {
    id: button

    property string symbol

    implicitWidth: 28
    implicitHeight: 28

    background: Rectangle {
        radius: width / 2
        color: Qt.rgba(1, 1, 1, 0.2)
        antialiasing: true
    }
    contentItem: SystemSymbolIcon {
        symbol: button.symbol
        color: ColorScheme.effectiveDark ? "white" : SystemColors.label
        pointSize: 14
    }
}
