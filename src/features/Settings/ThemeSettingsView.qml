import Quellbox

// The Themes tab of the settings window (empty so far).
SettingsPage {
    objectName: "themeSettingsView"
}
