import QtQuick
import Quellbox

// A square icon button of the Linear bar: the symbol in white at 0.7 on a 28-point tile of
// white at 0.04, rounded by 6, with a white 0.08 hairline. Plain and never focusable, so the
// keyboard stays with the strip or the search field.
ThemeBarButton {
    id: button

    property string symbol

    implicitWidth: 28
    implicitHeight: 28

    background: ThemeShape {
        objectName: "iconButtonTile"
        radius: 6
        fillColor: Qt.rgba(1, 1, 1, 0.04)
        strokeColor: Qt.rgba(1, 1, 1, 0.08)
        strokeWidth: 1
    }

    contentItem: SystemSymbolIcon {
        objectName: "iconButtonSymbol"
        symbol: button.symbol
        color: Qt.rgba(1, 1, 1, 0.7)
        pointSize: 13
    }
}
