pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quellbox

// "AI Actions": one card per action in the order the clip cards' menu offers them, "Add
// Action", "Restore Defaults", and where to find icon names for the actions' symbols.
SettingsSection {
    id: section

    required property AISettingsModel settingsModel

    title: qsTr("AI Actions")

    SettingsRow {
        objectName: "actionCardsRow"
        visible: cards.count > 0

        ColumnLayout {
            Layout.fillWidth: true
            Layout.topMargin: 2
            Layout.bottomMargin: 2
            spacing: 8

            Repeater {
                id: cards
                objectName: "actionCards"
                model: section.settingsModel.actions

                delegate: AIActionCard {
                    Layout.fillWidth: true
                    actions: section.settingsModel.actions
                }
            }
        }
    }

    SettingsRow {
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 4

            SettingsButton {
                id: addButton
                objectName: "addActionButton"
                text: qsTr("Add Action")
                onClicked: section.settingsModel.actions.addAction()

                contentItem: Row {
                    spacing: 4

                    SystemSymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: "plus.circle"
                        pointSize: 12
                        color: SystemColors.label
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: addButton.text
                        font: addButton.font
                        color: SystemColors.label
                    }
                }
            }
            Item {
                Layout.fillWidth: true
            }
            AbstractButton {
                id: restoreButton
                objectName: "restoreDefaultsButton"
                text: qsTr("Restore Defaults")
                focusPolicy: Qt.TabFocus
                Accessible.name: text
                onClicked: section.settingsModel.actions.restoreDefaults()

                contentItem: Text {
                    text: restoreButton.text
                    color: SystemColors.secondaryLabel
                    font.family: "Inter"
                    font.pixelSize: 13
                }
            }
        }
    }

    SettingsRow {
        objectName: "settingsTooLargeRow"
        visible: section.settingsModel.settingsTooLarge

        SettingsCaption {
            objectName: "settingsTooLargeNote"
            Layout.fillWidth: true
            text: qsTr("The settings have grown too large to be saved. Shorten or delete a prompt.")
            color: SystemColors.red
        }
    }

    SettingsRow {
        Text {
            id: hint
            objectName: "iconNamesHint"
            Layout.fillWidth: true
            text: section.settingsModel.iconNamesHint
            textFormat: Text.StyledText
            wrapMode: Text.Wrap
            color: SystemColors.secondaryLabel
            linkColor: SystemColors.accent
            font.family: "Inter"
            font.pixelSize: 10
            onLinkActivated: link => Qt.openUrlExternally(link)

            HoverHandler {
                cursorShape: hint.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
            }
        }
    }
}
