import QtQuick
import QtQuick.Controls
import Quellbox

// One tab of the settings window's toolbar: its symbol above its label, highlighted while its
// page is shown.
ToolButton {
    id: button

    required property int tabIndex
    required property string symbol

    checkable: true
    display: AbstractButton.TextUnderIcon
    focusPolicy: Qt.NoFocus
    padding: 4
    font.family: "Inter"
    font.pixelSize: 11
    Accessible.name: text

    contentItem: Column {
        spacing: 2

        SystemSymbolIcon {
            objectName: "tabSymbol"
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: button.symbol
            pointSize: 20
            color: button.checked ? SystemColors.accent : SystemColors.secondaryLabel
            Accessible.role: Accessible.Graphic
            Accessible.name: button.text
        }
        Text {
            objectName: "tabLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            text: button.text
            font: button.font
            color: button.checked ? SystemColors.accent : SystemColors.secondaryLabel
        }
    }

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 44
        radius: 6
        color: button.checked ? ThemeMix.withAlpha(SystemColors.label, 0.08)
                              : "transparent"
    }
}
