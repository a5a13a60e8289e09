import QtQuick
import QtQuick.Controls
import Quellbox

// The preview window's content for one clip: a header with the close button above the clip's
// text. The renderers for each kind of clip replace the plain body.
Rectangle {
    id: root

    required property string clipType
    required property string bodyText

    signal closeRequested()

    color: WindowEffects.compositing ? Qt.rgba(0.925, 0.925, 0.925, 0.97) : "#ececec"
    radius: WindowEffects.compositing ? 14 : 0
    clip: true

    // The window moves when dragged by its background.
    DragHandler {
        target: null
        onActiveChanged: if (active) root.Window.window.startSystemMove()
    }

    Column {
        anchors.fill: parent

        Item {
            width: parent.width
            height: 48

            Text {
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Preview")
                font.family: "Inter"
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: Qt.rgba(0, 0, 0, 0.5)
            }
            AbstractButton {
                objectName: "closeButton"
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                width: 22
                height: 22
                focusPolicy: Qt.NoFocus
                onClicked: root.closeRequested()
                contentItem: Rectangle {
                    radius: width / 2
                    color: Qt.rgba(0, 0, 0, 0.35)
                    Text {
                        anchors.centerIn: parent
                        text: "\u2715"
                        color: "white"
                        font.pixelSize: 11
                    }
                }
            }
        }
        Rectangle {
            width: parent.width
            height: 1
            color: Qt.rgba(0, 0, 0, 0.1)
        }
        Flickable {
            width: parent.width
            height: root.height - 49
            contentHeight: body.implicitHeight + 32
            clip: true

            Text {
                id: body
                objectName: "previewBody"
                x: 20
                y: 16
                width: root.width - 40
                text: root.bodyText
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                font: ThemeFonts.content("Inter", 13)
                color: Qt.rgba(0, 0, 0, 0.85)
            }
        }
    }
}
