import Quellbox

// The AI tab of the settings window (empty so far).
SettingsPage {
    objectName: "aiSettingsView"
}
