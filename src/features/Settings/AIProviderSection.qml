import QtQuick
import QtQuick.Layouts
import Quellbox

// "Provider Settings": the provider, the API key, the model name (with a caption when an edit
// went past its bound) and, for a custom provider only, its base URL. Tab leaving the section
// forwards and Shift+Tab leaving it backwards are the tab's to route.
SettingsSection {
    id: section

    required property AISettingsModel settingsModel

    signal leftForward
    signal leftBackward

    function firstStop(): Item {
        return providerPicker
    }
    function lastStop(): Item {
        return section.settingsModel.showsBaseUrl ? baseUrlField : modelField
    }

    title: qsTr("Provider Settings")

    SettingsRow {
        SettingsText {
            text: qsTr("Provider:")
        }
        Item {
            Layout.fillWidth: true
        }
        SettingsPicker {
            id: providerPicker
            objectName: "providerPicker"
            Layout.preferredWidth: 150
            model: section.settingsModel.providerChoices
            selectedIndex: section.settingsModel.providerIndex
            Accessible.name: qsTr("Provider:")
            onChosen: index => section.settingsModel.chooseProvider(index)
            Keys.onBacktabPressed: section.leftBackward()
        }
    }

    AIApiKeyRow {
        settingsModel: section.settingsModel
    }

    SettingsRow {
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                SettingsText {
                    text: qsTr("Model Name:")
                }
                AITextField {
                    id: modelField

                    // The last edit went past the bound and was cut.
                    property bool wasCut: false

                    objectName: "modelNameField"
                    Layout.fillWidth: true
                    // One more than is kept, so an edit past the bound shows as one.
                    maximumLength: section.settingsModel.maxModelNameLength + 1
                    text: section.settingsModel.modelName
                    Accessible.name: qsTr("Model Name:")
                    Keys.onTabPressed: event => {
                        event.accepted = !section.settingsModel.showsBaseUrl
                        if (event.accepted)
                            section.leftForward()
                    }
                    onTextEdited: {
                        // Storing may set the text back from the settings at once.
                        const edited = length
                        const kept = section.settingsModel.setModelName(text)
                        if (kept < length)
                            remove(kept, length)
                        wasCut = kept < edited
                    }
                }
            }
            SettingsCaption {
                objectName: "modelNameLimitNote"
                Layout.fillWidth: true
                visible: modelField.wasCut
                text: section.settingsModel.modelNameLimitText
            }
        }
    }

    SettingsRow {
        objectName: "baseUrlRow"
        visible: section.settingsModel.showsBaseUrl

        SettingsText {
            text: qsTr("Base URL:")
        }
        AITextField {
            id: baseUrlField
            objectName: "baseUrlField"
            Layout.fillWidth: true
            text: section.settingsModel.baseUrl
            Accessible.name: qsTr("Base URL:")
            onTextEdited: section.settingsModel.setBaseUrl(text)
            Keys.onTabPressed: section.leftForward()
        }
    }

    SettingsRow {
        SettingsCaption {
            objectName: "keyringNote"
            Layout.fillWidth: true
            text: qsTr("Your API key is stored securely in the system keyring.")
        }
    }
}
