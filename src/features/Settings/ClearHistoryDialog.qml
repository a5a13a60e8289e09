import Quellbox

// "Clear all history?": "Clear" deletes every clip, "Cancel" nothing.
SettingsDialog {
    objectName: "clearHistoryDialog"
    title: qsTr("Clear all history?")
    confirmText: qsTr("Clear")
    destructive: true
}
