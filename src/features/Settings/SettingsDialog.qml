import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quellbox

// A modal dialog of the settings window: a title, optional content, "Cancel" and the
// confirming button. It holds the keyboard while it shows: Escape is "Cancel", Return the
// confirming button (when enabled), and no other key reaches the page behind it. Either
// answer closes it, once.
Popup {
    id: dialog

    property string title
    property string confirmText
    property bool destructive: false
    property bool confirmEnabled: true
    default property alias body: bodyColumn.data
    property bool answered: false

    signal confirmed
    signal cancelled

    function answer(confirm) {
        if (answered || (confirm && !confirmEnabled))
            return
        answered = true
        close()
        if (confirm)
            confirmed()
        else
            cancelled()
    }

    modal: true
    focus: true
    dim: true
    closePolicy: Popup.NoAutoClose
    anchors.centerIn: Overlay.overlay
    width: 300
    padding: 16

    onAboutToShow: answered = false

    background: Rectangle {
        radius: 10
        color: SystemColors.windowBackground
        border.color: SystemColors.separator
    }

    // The content is made at once, not deferred: the dialog hands the keyboard to it.
    contentItem: FocusScope { // qmllint disable deferred-property-id
        implicitHeight: column.implicitHeight
        focus: true

        Keys.onPressed: event => {
            if (event.key === Qt.Key_Escape)
                dialog.answer(false)
            else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                dialog.answer(true)
            event.accepted = true
        }

        ColumnLayout {
            id: column
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 12

            Text {
                objectName: "dialogTitle"
                Layout.fillWidth: true
                text: dialog.title
                color: SystemColors.label
                font.family: "Inter"
                font.pixelSize: 13
                font.weight: Font.Bold
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }

            ColumnLayout {
                id: bodyColumn
                Layout.fillWidth: true
                visible: children.length > 0
                spacing: 8
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                SettingsButton {
                    objectName: "dialogCancelButton"
                    Layout.fillWidth: true
                    text: qsTr("Cancel")
                    focusPolicy: Qt.NoFocus
                    onClicked: dialog.answer(false)
                }

                SettingsButton {
                    objectName: "dialogConfirmButton"
                    Layout.fillWidth: true
                    text: dialog.confirmText
                    enabled: dialog.confirmEnabled
                    focusPolicy: Qt.NoFocus
                    textColor: dialog.destructive ? SystemColors.red : SystemColors.accent
                    onClicked: dialog.answer(true)
                }
            }
        }
    }
}
