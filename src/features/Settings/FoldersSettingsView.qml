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

    onAppeared: folderList.reloadFolders()

    FoldersSettingsModel {
        // Not named like the rows' own property: inside a row that property is found first, and
        // a row given "foldersModel: foldersModel" is given itself.
        id: folderList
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
                visible: folderList.count === 0

                SettingsText {
                    objectName: "noCustomFolders"
                    text: qsTr("No custom folders created.")
                    secondary: true
                }
            }

            Repeater {
                model: folderList

                FolderSettingsRow {
                    foldersModel: folderList
                }
            }
        }

        SettingsSection {
            SettingsRow {
                FolderNameField {
                    objectName: "newFolderNameField"
                    Layout.fillWidth: true
                    placeholderText: qsTr("New folder name")
                    text: folderList.newFolderName
                    onTextEdited: folderList.newFolderName = text
                }
                SettingsButton {
                    objectName: "addFolderButton"
                    text: qsTr("Add Folder")
                    enabled: folderList.canAddFolder
                    onClicked: folderList.addFolder()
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
        onConfirmed: folderList.confirmDelete()
        onCancelled: folderList.cancelDelete()

        SettingsText {
            objectName: "deleteFolderMessage"
            Layout.fillWidth: true
            text: folderList.deleteMessage
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }
}
