import QtQuick
import QtQuick.Layouts
import Quellbox

// Whether the paste may press Ctrl+V in the application in front: "Available" while the
// display offers the XTest extension, otherwise "Not Available" with what a paste does then.
// There is no permission to grant on this desktop, so no button leads anywhere.
SettingsRow {
    id: row

    property bool isGranted: false

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            SettingsText {
                text: qsTr("Paste into Other Applications:")
            }
            Item {
                Layout.fillWidth: true
            }
            RowLayout {
                objectName: "accessibilityGranted"
                visible: row.isGranted
                spacing: 8

                SystemSymbolIcon {
                    objectName: "grantedSymbol"
                    symbol: "checkmark.circle.fill"
                    color: SystemColors.green
                }
                SettingsText {
                    text: qsTr("Available")
                    secondary: true
                }
            }
            RowLayout {
                objectName: "accessibilityRequired"
                visible: !row.isGranted
                spacing: 8

                SystemSymbolIcon {
                    objectName: "requiredSymbol"
                    symbol: "exclamationmark.triangle.fill"
                    color: SystemColors.orange
                }
                SettingsText {
                    text: qsTr("Not Available")
                }
            }
        }
        SettingsCaption {
            objectName: "pasteUnavailableCaption"
            visible: !row.isGranted
            Layout.fillWidth: true
            text: qsTr("This display offers no XTest extension, so Quellbox cannot press Ctrl+V for you: a clip you choose is put on the clipboard for you to paste yourself.")
        }
    }
}
