pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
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
        id: form

        anchors.fill: parent

        SettingsSection {
            id: foldersSection

            title: qsTr("Custom Folders")

            SettingsRow {
                visible: folderList.count === 0

                SettingsText {
                    objectName: "noCustomFolders"
                    text: qsTr("No custom folders created.")
                    secondary: true
                }
            }

            // The rows, as tall as they are while the page has room for them; past that the
            // list scrolls in its box, under the title and above the new folder's row, and only
            // the rows in view are made, so thousands of folders open as quickly as a few.
            ListView {
                id: folderRows

                objectName: "folderRows"
                Layout.fillWidth: true
                implicitHeight: Math.min(contentHeight, Math.max(0, form.height - 2 * form.margin - foldersSection.box.y
                                                                 - form.sectionSpacing - newFolderSection.implicitHeight))
                visible: folderList.count > 0
                clip: true
                interactive: contentHeight > height
                boundsBehavior: Flickable.StopAtBounds
                keyNavigationEnabled: false
                currentIndex: -1
                highlightFollowsCurrentItem: false
                ScrollBar.vertical: ScrollBar {}
                model: folderList

                delegate: FolderSettingsRow {
                    width: folderRows.width
                    foldersModel: folderList
                }
            }
        }

        SettingsSection {
            id: newFolderSection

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
