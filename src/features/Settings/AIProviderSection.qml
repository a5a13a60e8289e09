import QtQuick
import QtQuick.Layouts
import Quellbox

// "Provider Settings": the provider, the API key, the model name and, for a custom provider
// only, its base URL.
SettingsSection {
    id: section

    required property AISettingsModel settingsModel

    title: qsTr("Provider Settings")

    SettingsRow {
        SettingsText {
            text: qsTr("Provider:")
        }
        Item {
            Layout.fillWidth: true
        }
        SettingsPicker {
            objectName: "providerPicker"
            Layout.preferredWidth: 150
            model: section.settingsModel.providerChoices
            selectedIndex: section.settingsModel.providerIndex
            Accessible.name: qsTr("Provider:")
            onChosen: index => section.settingsModel.chooseProvider(index)
        }
    }

    AIApiKeyRow {
        settingsModel: section.settingsModel
    }

    SettingsRow {
        SettingsText {
            text: qsTr("Model Name:")
        }
        AITextField {
            objectName: "modelNameField"
            Layout.fillWidth: true
            text: section.settingsModel.modelName
            Accessible.name: qsTr("Model Name:")
            onTextEdited: section.settingsModel.setModelName(text)
        }
    }

    SettingsRow {
        objectName: "baseUrlRow"
        visible: section.settingsModel.showsBaseUrl

        SettingsText {
            text: qsTr("Base URL:")
        }
        AITextField {
            objectName: "baseUrlField"
            Layout.fillWidth: true
            text: section.settingsModel.baseUrl
            Accessible.name: qsTr("Base URL:")
            onTextEdited: section.settingsModel.setBaseUrl(text)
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
