import Quellbox

// The Folders tab of the settings window (empty so far).
SettingsPage {
    objectName: "foldersSettingsView"
}
