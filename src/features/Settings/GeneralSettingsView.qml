import QtQuick
import QtQuick.Layouts
import Quellbox

// The General tab: where the panel sits, launch at login, the paste's permission, whitespace
// clips, the global hot key, the history's size and limits with its two clean-ups, and the
// ignored applications. Every change is stored the moment it is made.
SettingsPage {
    id: page

    objectName: "generalSettingsView"

    onAppeared: settingsModel.appeared()
    onDisappeared: settingsModel.disappeared()

    GeneralSettingsModel {
        id: settingsModel
        objectName: "generalSettingsModel"
    }

    SettingsForm {
        anchors.fill: parent

        AppearanceSection {
            settingsModel: settingsModel
        }

        SettingsSection {
            title: qsTr("Clipboard Capture")

            SettingsRow {
                SettingsText {
                    text: qsTr("Ignore whitespace-only clips")
                }
                Item {
                    Layout.fillWidth: true
                }
                SettingsSwitch {
                    objectName: "ignoreWhitespaceSwitch"
                    value: settingsModel.ignoreGhostClips
                    Accessible.name: qsTr("Ignore whitespace-only clips")
                    onEdited: value => settingsModel.setIgnoreGhostClips(value)
                }
            }
        }

        SettingsSection {
            title: qsTr("Shortcuts")

            SettingsRow {
                SettingsText {
                    text: qsTr("Global Hotkey:")
                }
                Item {
                    Layout.fillWidth: true
                }
                ColumnLayout {
                    spacing: 4

                    ShortcutRecorder {
                        id: recorder
                        objectName: "shortcutRecorder"
                        Layout.alignment: Qt.AlignRight
                    }
                    SettingsCaption {
                        objectName: "shortcutError"
                        Layout.alignment: Qt.AlignRight
                        visible: text !== ""
                        text: recorder.errorText
                        color: SystemColors.red
                    }
                }
            }
        }

        DataManagementSection {
            settingsModel: settingsModel
            onClearRequested: clearDialog.open()
        }

        IgnoredApplicationsSection {
            settingsModel: settingsModel
            onAddRequested: {
                settingsModel.reloadInstalledApplications()
                pickerDialog.open()
            }
        }
    }

    ClearHistoryDialog {
        id: clearDialog
        onConfirmed: settingsModel.clearHistory()
    }

    ApplicationPickerDialog {
        id: pickerDialog
        applications: settingsModel.installedApplications
        onChosen: name => settingsModel.addIgnoredApp(name)
    }
}
