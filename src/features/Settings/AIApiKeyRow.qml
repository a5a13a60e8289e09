import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quellbox

// "API Key:": the key in clear text while revealed, otherwise bullets for a stored key or
// "Not configured"; the eye reveals and hides it. An edited key goes to the keyring when the
// field is left or Return is pressed (not with each key, since the keyring may ask the user
// each time). A red caption says when the keyring did not keep it.
SettingsRow {
    id: row

    required property AISettingsModel settingsModel

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 4

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            SettingsText {
                text: qsTr("API Key:")
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 6

                AITextField {
                    objectName: "apiKeyField"
                    Layout.fillWidth: true
                    visible: row.settingsModel.isKeyRevealed
                    bordered: false
                    text: row.settingsModel.apiKey
                    Accessible.name: qsTr("API Key:")
                    onTextEdited: row.settingsModel.setApiKey(text)
                    onEditingFinished: row.settingsModel.writeApiKey()
                }
                Text {
                    objectName: "hiddenApiKey"
                    Layout.fillWidth: true
                    visible: !row.settingsModel.isKeyRevealed
                    text: row.settingsModel.hiddenKeyText
                    color: row.settingsModel.hasStoredKey ? SystemColors.label : SystemColors.secondaryLabel
                    horizontalAlignment: row.settingsModel.hasStoredKey ? Text.AlignRight : Text.AlignLeft
                    font.family: "Inter"
                    font.pixelSize: 13
                    elide: Text.ElideRight
                }
                AbstractButton {
                    id: revealButton

                    objectName: "revealKeyButton"
                    implicitWidth: 20
                    implicitHeight: 20
                    focusPolicy: Qt.TabFocus
                    Accessible.name: row.settingsModel.isKeyRevealed ? qsTr("Hide API Key") : qsTr("Show API Key")
                    onClicked: row.settingsModel.toggleKeyReveal()

                    contentItem: SystemSymbolIcon {
                        objectName: "revealKeySymbol"
                        symbol: row.settingsModel.isKeyRevealed ? "eye.slash" : "eye"
                        pointSize: 12
                        color: SystemColors.secondaryLabel
                    }

                    FocusRing {
                        visible: revealButton.visualFocus
                        innerRadius: 4
                    }
                }
            }
        }
        SettingsCaption {
            objectName: "keyStoreError"
            Layout.fillWidth: true
            visible: row.settingsModel.keyStoreFailed
            text: qsTr("The API key could not be stored in the system keyring.")
            color: SystemColors.red
        }
    }
}
