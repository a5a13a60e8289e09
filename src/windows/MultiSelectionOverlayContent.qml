import QtQuick
import Quellbox

// The selection-count capsule: the count in semibold, then the hint, white on a dark capsule.
Item {
    id: root

    required property string countText
    required property string message

    readonly property int horizontalPadding: 12
    readonly property int verticalPadding: 5
    readonly property int spacing: 4

    implicitWidth: countLabel.implicitWidth + spacing + messageLabel.implicitWidth + 2 * horizontalPadding
    implicitHeight: Math.max(countLabel.implicitHeight, messageLabel.implicitHeight) + 2 * verticalPadding

    Rectangle {
        // Without a compositor the window cannot be see-through: the capsule becomes an
        // opaque bar filling the window.
        anchors.centerIn: parent
        width: WindowEffects.compositing ? root.implicitWidth : parent.width
        height: WindowEffects.compositing ? root.implicitHeight : parent.height
        radius: WindowEffects.compositing ? height / 2 : 0
        color: WindowEffects.compositing ? Qt.rgba(0, 0, 0, 0.75) : "#3b3b3b"
        antialiasing: true

        Row {
            anchors.centerIn: parent
            spacing: root.spacing

            Text {
                id: countLabel
                objectName: "countLabel"
                text: root.countText
                color: "white"
                font.family: "Inter"
                font.pixelSize: 12
                font.weight: Font.DemiBold
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                id: messageLabel
                objectName: "messageLabel"
                text: root.message
                color: "white"
                font.family: "Inter"
                font.pixelSize: 12
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
