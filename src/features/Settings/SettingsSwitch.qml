import QtQuick
import QtQuick.Controls
import Quellbox

// An on/off switch bound to `value`. A flip reports `edited` and leaves `value` the only
// source of the switch's state, so a change the program refuses flips it back. With the
// keyboard on it (Tab), a ring stands around it, on or off; Space flips it.
Switch {
    id: control

    property bool value: false

    signal edited(bool value)

    checked: value
    implicitWidth: indicator.implicitWidth
    implicitHeight: indicator.implicitHeight
    padding: 0
    text: ""

    onToggled: {
        edited(checked)
        checked = Qt.binding(() => control.value)
    }

    indicator: Rectangle {
        x: 0
        y: (control.height - height) / 2
        implicitWidth: 32
        implicitHeight: 18
        radius: height / 2
        color: control.checked ? SystemColors.accent : ThemeMix.withAlpha(SystemColors.label, 0.15)

        FocusRing {
            visible: control.visualFocus
            innerRadius: parent.radius
        }

        Rectangle {
            x: control.checked ? parent.width - width - 1 : 1
            y: 1
            width: parent.height - 2
            height: width
            radius: width / 2
            color: "white"
            border.color: Qt.rgba(0, 0, 0, 0.12)

            Behavior on x {
                NumberAnimation {
                    duration: 120
                }
            }
        }
    }

    contentItem: Item {}
}
