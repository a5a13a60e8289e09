import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quellbox

// A modal dialog of the settings window: a title, optional content, "Cancel" and the
// confirming button. It holds the keyboard while it shows: Escape is "Cancel", Return the
// default button, Tab moves between the buttons and Space presses the one that has the
// keyboard; no other key reaches the page behind it. The default button is the confirming
// one, except in a destructive dialog, where it is "Cancel" and has the keyboard when the
// dialog opens: a stray Return or Space then deletes nothing. Either answer closes it, once.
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
    onOpened: {
        if (destructive)
            cancelButton.forceActiveFocus(Qt.TabFocusReason)
    }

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
                dialog.answer(!dialog.destructive)
            // Tab goes on to move the keyboard between the dialog's controls.
            event.accepted = event.key !== Qt.Key_Tab && event.key !== Qt.Key_Backtab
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
                    id: cancelButton
                    objectName: "dialogCancelButton"
                    Layout.fillWidth: true
                    text: qsTr("Cancel")
                    focusPolicy: Qt.TabFocus
                    onClicked: dialog.answer(false)
                }

                SettingsButton {
                    objectName: "dialogConfirmButton"
                    Layout.fillWidth: true
                    text: dialog.confirmText
                    enabled: dialog.confirmEnabled
                    focusPolicy: Qt.TabFocus
                    destructive: dialog.destructive
                    textColor: dialog.destructive ? SystemColors.destructiveText : SystemColors.accent
                    onClicked: dialog.answer(true)
                }
            }
        }
    }
}
