pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quellbox

// The Folders tab: the folders with their clip counts, put in order by dragging their handles,
// one added by name, one deleted after a confirmation. Changes go straight to the store and
// reach the panel's folder pills when the list reloads.
SettingsPage {
    id: page

    objectName: "foldersSettingsView"

    onAppeared: foldersModel.reloadFolders()

    FoldersSettingsModel {
        id: foldersModel
        objectName: "foldersSettingsModel"

        onDeleteConfirmChanged: {
            if (showDeleteConfirm)
                deleteDialog.open()
        }
    }

    SettingsForm {
        anchors.fill: parent

        SettingsSection {
            title: qsTr("Custom Folders")

            SettingsRow {
                visible: foldersModel.count === 0

                SettingsText {
                    objectName: "noCustomFolders"
                    text: qsTr("No custom folders created.")
                    secondary: true
                }
            }

            Repeater {
                model: foldersModel

                FolderSettingsRow {
                    foldersModel: foldersModel
                }
            }
        }

        SettingsSection {
            SettingsRow {
                FolderNameField {
                    objectName: "newFolderNameField"
                    Layout.fillWidth: true
                    placeholderText: qsTr("New folder name")
                    text: foldersModel.newFolderName
                    onTextEdited: foldersModel.newFolderName = text
                }
                SettingsButton {
                    objectName: "addFolderButton"
                    text: qsTr("Add Folder")
                    enabled: foldersModel.canAddFolder
                    onClicked: foldersModel.addFolder()
                }
            }
        }
    }

    SettingsDialog {
        id: deleteDialog

        objectName: "deleteFolderDialog"
        title: qsTr("Delete Folder")
        confirmText: qsTr("Delete")
        destructive: true
        onConfirmed: foldersModel.confirmDelete()
        onCancelled: foldersModel.cancelDelete()

        SettingsText {
            objectName: "deleteFolderMessage"
            Layout.fillWidth: true
            text: foldersModel.deleteMessage
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }
}
