import QtQuick
import QtQuick.Layouts
import Quellbox

// Whether the paste may post key presses: "Granted", or a warning with what the permission
// is for. There is no permission to grant on this desktop, so no button leads anywhere.
SettingsRow {
    id: row

    property bool isGranted: false

    RowLayout {
        objectName: "accessibilityGranted"
        visible: row.isGranted
        Layout.fillWidth: true
        spacing: 8

        SettingsText {
            text: qsTr("Accessibility Permission")
        }
        Item {
            Layout.fillWidth: true
        }
        SystemSymbolIcon {
            objectName: "grantedSymbol"
            symbol: "checkmark.circle.fill"
            color: SystemColors.green
        }
        SettingsText {
            text: qsTr("Granted")
            secondary: true
        }
    }

    ColumnLayout {
        objectName: "accessibilityRequired"
        visible: !row.isGranted
        Layout.fillWidth: true
        spacing: 6

        RowLayout {
            spacing: 8

            SystemSymbolIcon {
                objectName: "requiredSymbol"
                symbol: "exclamationmark.triangle.fill"
                color: SystemColors.orange
            }
            SettingsText {
                text: qsTr("Accessibility permission required")
            }
        }
        SettingsCaption {
            Layout.fillWidth: true
            text: qsTr("Quellbox needs this permission to automatically paste when you select a clip.")
        }
    }
}
