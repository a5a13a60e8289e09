import QtQuick
import QtQuick.Controls
import Quellbox

// A push button of the settings window; `textColor` tints its title (red for a destructive
// one).
Button {
    id: button

    property color textColor: SystemColors.label

    leftPadding: 10
    rightPadding: 10
    topPadding: 3
    bottomPadding: 3
    font.family: "Inter"
    font.pixelSize: 13
    Accessible.name: text

    background: Rectangle {
        implicitWidth: 40
        implicitHeight: 22
        radius: 5
        color: button.down ? Qt.darker(SystemColors.control, 1.15) : SystemColors.control
        border.color: button.visualFocus ? SystemColors.accent : SystemColors.separator
        border.width: 1
    }

    contentItem: Text {
        text: button.text
        font: button.font
        color: button.enabled ? button.textColor : SystemColors.secondaryLabel
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
