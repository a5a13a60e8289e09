pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quellbox

// "Ignored Applications": the names whose copies are not captured, each with its icon and a
// button that removes it, and "Add Application...", which the view answers with its list.
SettingsSection {
    id: section

    required property GeneralSettingsModel settingsModel

    signal addRequested

    title: qsTr("Ignored Applications")

    SettingsRow {
        visible: section.settingsModel.ignoredAppRows.length === 0
        SettingsText {
            objectName: "noIgnoredApplications"
            text: qsTr("No applications ignored.")
            secondary: true
        }
    }

    Repeater {
        model: section.settingsModel.ignoredAppRows

        SettingsRow {
            id: entry

            required property var modelData

            objectName: "ignoredApplication"

            AppIconOrSymbol {
                source: entry.modelData.icon
            }
            SettingsText {
                objectName: "ignoredApplicationName"
                Layout.fillWidth: true
                text: ThemeText.singleLine(entry.modelData.name)
                textFormat: Text.PlainText
                elide: Text.ElideRight
            }
            AbstractButton {
                id: removeButton

                objectName: "removeIgnoredApplication"
                implicitWidth: 20
                implicitHeight: 20
                focusPolicy: Qt.TabFocus
                Accessible.name: qsTr("Remove")
                onClicked: section.settingsModel.removeIgnoredApp(entry.modelData.name)

                contentItem: SystemSymbolIcon {
                    symbol: "trash"
                    pointSize: 13
                    color: SystemColors.red
                }
                background: Item {}

                FocusRing {
                    visible: removeButton.visualFocus
                    innerRadius: 4
                }
            }
        }
    }

    SettingsRow {
        SettingsButton {
            objectName: "addApplicationButton"
            text: qsTr("Add Application...")
            onClicked: section.addRequested()
        }
        Item {
            Layout.fillWidth: true
        }
    }
}
