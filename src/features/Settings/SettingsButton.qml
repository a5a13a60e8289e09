import QtQuick
import QtQuick.Controls
import Quellbox

// A push button of the settings window; `textColor` tints its title. A destructive one draws
// its title in the destructive red on the control background, a pair that stays readable in
// both schemes (the plain red on the grey face of the dark scheme does not).
Button {
    id: button

    property bool destructive: false
    property color textColor: destructive ? SystemColors.destructiveText : SystemColors.label
    readonly property color faceColor: destructive ? SystemColors.controlBackground : SystemColors.control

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
        color: button.down ? Qt.darker(button.faceColor, 1.15) : button.faceColor
        border.color: SystemColors.separator
        border.width: 1

        FocusRing {
            visible: button.visualFocus
            innerRadius: parent.radius
        }
    }

    contentItem: Text {
        text: button.text
        font: button.font
        color: button.enabled ? button.textColor : SystemColors.secondaryLabel
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
