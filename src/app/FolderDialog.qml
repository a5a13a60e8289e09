import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quellbox

// One of the panel's folder alerts: a title, a message, an optional name field and the buttons
// "Cancel" and the confirming one. Modal inside the panel and holding the keyboard while it
// shows, so no key reaches the strip behind it. Escape chooses "Cancel" and Return the default
// button: the confirming one, except in a destructive alert, where "Cancel" is the default and
// has the keyboard, so that only a click (or Tab, then Space) confirms. Either button closes
// the dialog.
Popup {
    id: dialog

    property string title
    property string message
    property bool hasField: false
    property string fieldText
    property string confirmText
    property bool destructive: false
    // Set once a button was chosen, so a key and a click cannot answer twice.
    property bool answered: false

    signal cancelled
    signal confirmed
    signal fieldEdited(string text)

    function answer(confirm) {
        if (answered)
            return
        answered = true
        if (confirm)
            confirmed()
        else
            cancelled()
        close()
    }

    function takeKeyboard() {
        if (hasField)
            nameField.forceActiveFocus()
        else if (destructive)
            cancelButton.forceActiveFocus(Qt.TabFocusReason)
        else
            content.forceActiveFocus()
    }

    modal: true
    focus: true
    dim: true
    closePolicy: Popup.NoAutoClose
    anchors.centerIn: Overlay.overlay
    width: 300
    padding: 16

    onAboutToShow: answered = false
    onOpened: takeKeyboard()

    // A popup's controls take the palette it had when they were made and miss later changes
    // of the application palette: the scheme's roles are bound here, so they follow it.
    palette.window: SystemColors.windowBackground
    palette.windowText: SystemColors.label
    palette.base: SystemColors.controlBackground
    palette.text: SystemColors.label
    palette.placeholderText: SystemColors.secondaryLabel
    palette.button: SystemColors.windowBackground
    palette.buttonText: SystemColors.label
    palette.highlight: SystemColors.accent
    palette.highlightedText: "white"

    background: Rectangle {
        radius: 10
        color: SystemColors.windowBackground
        border.color: SystemColors.separator
    }

    // The content is made at once, not deferred: the dialog hands the keyboard to its field.
    contentItem: FocusScope { // qmllint disable deferred-property-id
        id: content
        implicitHeight: column.implicitHeight

        Keys.onPressed: event => {
            if (event.key === Qt.Key_Escape)
                dialog.answer(false)
            else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                dialog.answer(!dialog.destructive)
            // Nothing typed in the dialog goes on to the panel behind it; Tab moves the
            // keyboard between the dialog's controls.
            event.accepted = event.key !== Qt.Key_Tab && event.key !== Qt.Key_Backtab
        }

        ColumnLayout {
            id: column
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 10

            Text {
                objectName: "folderDialogTitle"
                Layout.fillWidth: true
                text: dialog.title
                font.family: "Inter"
                font.pixelSize: 13
                font.weight: Font.Bold
                color: SystemColors.label
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }

            Text {
                objectName: "folderDialogMessage"
                Layout.fillWidth: true
                text: dialog.message
                font.family: "Inter"
                font.pixelSize: 11
                color: SystemColors.label
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }

            TextField {
                id: nameField
                objectName: "folderNameField"
                Layout.fillWidth: true
                visible: dialog.hasField
                placeholderText: qsTr("Folder Name")
                text: dialog.fieldText
                font.family: "Inter"
                font.pixelSize: 13
                onTextEdited: dialog.fieldEdited(text)
                onAccepted: dialog.answer(true)
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                Button {
                    id: cancelButton
                    objectName: "cancelButton"
                    Layout.fillWidth: true
                    text: qsTr("Cancel")
                    font.family: "Inter"
                    font.pixelSize: 13
                    focusPolicy: Qt.TabFocus
                    onClicked: dialog.answer(false)
                }

                Button {
                    objectName: "confirmButton"
                    Layout.fillWidth: true
                    text: dialog.confirmText
                    focusPolicy: Qt.TabFocus
                    // The destructive red reads only on the control background.
                    palette.button: dialog.destructive ? SystemColors.controlBackground : SystemColors.windowBackground
                    onClicked: dialog.answer(true)
                    contentItem: Text {
                        text: dialog.confirmText
                        font.family: "Inter"
                        font.pixelSize: 13
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        color: dialog.destructive ? SystemColors.destructiveText : SystemColors.accent
                    }
                }
            }
        }
    }
}
