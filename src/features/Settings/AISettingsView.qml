import QtQuick
import Quellbox

// The AI tab: the chat-completions provider with its API key, model and address, and the
// list of AI actions the clip cards offer. Every change is stored the moment it is made; the
// key goes only to the system keyring.
SettingsPage {
    id: page

    objectName: "aiSettingsView"

    onAppeared: settingsModel.appeared()
    onDisappeared: settingsModel.disappeared()

    AISettingsModel {
        id: settingsModel
        objectName: "aiSettingsModel"
    }

    SettingsForm {
        objectName: "aiSettingsForm"
        anchors.fill: parent

        AIProviderSection {
            settingsModel: settingsModel
        }

        AIActionsSection {
            settingsModel: settingsModel
        }
    }
}
