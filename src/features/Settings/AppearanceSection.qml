import QtQuick
import QtQuick.Layouts
import Quellbox

// "Appearance & Behavior": where the panel sits, launching at login, and whether the paste
// may post its key presses.
SettingsSection {
    id: section

    required property GeneralSettingsModel settingsModel

    title: qsTr("Appearance & Behavior")

    SettingsRow {
        SettingsText {
            text: qsTr("Window Alignment:")
        }
        Item {
            Layout.fillWidth: true
        }
        SettingsPicker {
            objectName: "windowAlignmentPicker"
            Layout.preferredWidth: 150
            model: section.settingsModel.alignmentChoices
            selectedIndex: section.settingsModel.alignmentIndex
            Accessible.name: qsTr("Window Alignment:")
            onChosen: index => section.settingsModel.chooseAlignment(index)
        }
    }

    SettingsRow {
        SettingsText {
            text: qsTr("Launch at login")
        }
        Item {
            Layout.fillWidth: true
        }
        SettingsSwitch {
            objectName: "launchAtLoginSwitch"
            value: section.settingsModel.startupAtLogin
            Accessible.name: qsTr("Launch at login")
            onEdited: value => section.settingsModel.setStartupAtLogin(value)
        }
    }

    AccessibilityRow {
        isGranted: section.settingsModel.accessibilityMonitor.isGranted
    }
}
