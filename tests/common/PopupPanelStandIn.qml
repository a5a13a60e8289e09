import QtQuick
import Quellbox

// A stand-in for the pop-up panel's content in the window tests: the panel's surface and an
// item that takes the keyboard while the panel shows.
Rectangle {
    id: root

    color: WindowEffects.compositing ? Qt.rgba(0.925, 0.925, 0.925, 0.92) : "#ececec"
    radius: WindowEffects.compositing ? 14 : 0
    border.color: Qt.rgba(0, 0, 0, 0.1)
    border.width: 1

    Item {
        id: keyboardTarget
        objectName: "panelKeyboardTarget"
        // WindowManager gives the keyboard to the first item that carries this flag.
        property bool keyboardResponder: true
        anchors.fill: parent
    }

    Text {
        anchors.centerIn: parent
        text: "Quellbox"
        font.family: "Inter"
        font.pixelSize: 15
        font.weight: Font.Medium
        color: Qt.rgba(0, 0, 0, 0.5)
    }
}
