import Quellbox

// The About tab of the settings window (empty so far).
SettingsPage {
    objectName: "aboutView"
}
