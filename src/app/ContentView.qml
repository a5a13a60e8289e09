import QtQuick
import Quellbox

// The pop-up panel's root view: the theme's views, with the folder dialogs "New Folder",
// "Rename Folder" and "Delete Folder" over them. Keeps AppState.folders fresh when it appears
// and after every change of the store.
Item {
    id: root

    readonly property bool dialogShowing: newFolderDialog.visible || renameDialog.visible || deleteDialog.visible
    // The panel hands the keyboard to the first item that carries this flag. While a dialog
    // shows that is this item, which passes it straight on to the dialog.
    property bool keyboardResponder: dialogShowing
    property string newFolderName

    onActiveFocusChanged: {
        if (!activeFocus)
            return
        for (const dialog of [newFolderDialog, renameDialog, deleteDialog]) {
            if (dialog.visible) {
                dialog.takeKeyboard()
                return
            }
        }
    }

    ContentViewModel {
        id: model
    }

    // The theme switch: the view of the family that draws AppState.uiTheme (<Prefix>ThemeView:
    // its container around its control bar and its clip history), made anew at every change of
    // AppState.uiTheme, so the strip takes the new theme's card size, spacing and insets.
    // Identifiers without a built family of their own get the default family.
    Loader {
        id: themeContent
        objectName: "themeContent"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top

        readonly property ThemeView view: item as ThemeView

        function rebuild() {
            source = ""
            source = model.viewUrl
        }

        onLoaded: item.objectName = model.viewName
    }

    Binding {
        target: themeContent.view
        when: themeContent.view !== null
        property: "dialogShowing"
        value: root.dialogShowing
    }

    Connections {
        target: model
        function onViewChanged() {
            themeContent.rebuild()
        }
    }

    FolderDialog {
        id: newFolderDialog
        objectName: "newFolderDialog"
        title: qsTr("New Folder")
        message: qsTr("Enter a name for the new folder.")
        hasField: true
        fieldText: root.newFolderName
        confirmText: qsTr("Create")
        onFieldEdited: text => root.newFolderName = text
        onCancelled: root.newFolderName = ""
        onConfirmed: {
            model.createFolder(root.newFolderName)
            root.newFolderName = ""
        }
        onClosed: AppState.showFolderCreation = false
    }

    FolderDialog {
        id: renameDialog
        objectName: "renameFolderDialog"
        title: qsTr("Rename Folder")
        message: qsTr("Enter a new name for the folder.")
        hasField: true
        fieldText: AppState.folderToRenameName
        confirmText: qsTr("Rename")
        onFieldEdited: text => AppState.folderToRenameName = text
        onCancelled: model.cancelRename()
        onConfirmed: model.confirmRename()
        onClosed: AppState.showFolderRename = false
    }

    FolderDialog {
        id: deleteDialog
        objectName: "deleteFolderDialog"
        title: qsTr("Delete Folder")
        message: qsTr("Are you sure you want to delete '%1'? Clips inside will be moved to 'All'.").arg(ThemeText.isolated(AppState.folderToDeleteName))
        confirmText: qsTr("Delete")
        destructive: true
        onCancelled: model.cancelDelete()
        onConfirmed: model.confirmDelete()
        onClosed: AppState.showFolderDelete = false
    }

    function present(dialog, shown) {
        if (shown)
            dialog.open()
        else
            dialog.close()
    }

    Connections {
        target: AppState
        function onShowFolderCreationChanged() {
            root.present(newFolderDialog, AppState.showFolderCreation)
        }
        function onShowFolderRenameChanged() {
            root.present(renameDialog, AppState.showFolderRename)
        }
        function onShowFolderDeleteChanged() {
            root.present(deleteDialog, AppState.showFolderDelete)
        }
    }

    Component.onCompleted: {
        themeContent.rebuild()
        model.loadFolders()
        if (AppState.showFolderCreation)
            newFolderDialog.open()
        if (AppState.showFolderRename)
            renameDialog.open()
        if (AppState.showFolderDelete)
            deleteDialog.open()
    }
}
