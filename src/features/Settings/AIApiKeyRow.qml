import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quellbox

// "API Key:": the key in clear text while revealed, otherwise bullets for a stored key or
// "Not configured"; the eye reveals and hides it. An edited key goes to the keyring when the
// field is left or Return is pressed (not with each key, since the keyring may ask the user
// each time). A red caption says when the keyring did not keep it.
//
// The hidden key is a control of its own: a click on it, or Return or Space while it holds the
// keyboard, reveals the key and hands the keyboard to the field, the caret after the key. What is
// typed on it, or while the keyring is read, goes into the field as it opens: no key typed is
// dropped unseen. Hidden by the eye while it holds the keyboard, the field hands it to the eye.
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
                    id: keyField

                    objectName: "apiKeyField"
                    Layout.fillWidth: true
                    visible: row.settingsModel.isKeyRevealed
                    bordered: false
                    text: row.settingsModel.apiKey
                    Accessible.name: qsTr("API Key:")
                    onTextEdited: row.settingsModel.setApiKey(text)
                    onEditingFinished: row.settingsModel.writeApiKey()
                    onVisibleChanged: {
                        // Revealed by the eye while the hidden key held the keyboard, too. Once
                        // the reveal is through: what was typed ahead changes the key again.
                        if (visible && (hiddenKey.opening || hiddenKey.activeFocus))
                            handOverLater.restart()
                        else if (!visible && activeFocus)
                            revealButton.forceActiveFocus(Qt.OtherFocusReason)
                    }
                }
                AbstractButton {
                    id: hiddenKey

                    // The user asked for the field; it takes the keyboard once it shows.
                    property bool opening: false
                    // Typed before the field showed, for it.
                    property string typedAhead

                    function open() {
                        opening = true
                        row.settingsModel.revealKey()
                        if (keyField.visible)
                            handOver()
                    }

                    function handOver() {
                        opening = false
                        keyField.forceActiveFocus(Qt.OtherFocusReason)
                        keyField.cursorPosition = keyField.length
                        if (typedAhead === "")
                            return
                        keyField.insert(keyField.cursorPosition, typedAhead)
                        typedAhead = ""
                        row.settingsModel.setApiKey(keyField.text)
                    }

                    objectName: "hiddenApiKeyButton"
                    Layout.fillWidth: true
                    visible: !row.settingsModel.isKeyRevealed
                    focusPolicy: Qt.StrongFocus
                    Accessible.name: qsTr("API Key:")
                    Accessible.description: row.settingsModel.hiddenKeyText
                    onClicked: open()
                    Keys.onReturnPressed: open()
                    Keys.onEnterPressed: open()
                    Keys.onPressed: event => {
                        // Space presses the control; what else writes a character is the key's.
                        const typed = event.text
                        const plain = !(event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier))
                        if (!plain || typed === "" || typed === " " || typed.charCodeAt(0) < 32 || typed === "\u007f")
                            return
                        event.accepted = true
                        typedAhead += typed
                        open()
                    }

                    contentItem: Text {
                        objectName: "hiddenApiKey"
                        text: row.settingsModel.hiddenKeyText
                        color: row.settingsModel.hasStoredKey ? SystemColors.label : SystemColors.secondaryLabel
                        horizontalAlignment: row.settingsModel.hasStoredKey ? Text.AlignRight : Text.AlignLeft
                        font.family: "Inter"
                        font.pixelSize: 13
                        elide: Text.ElideRight
                    }

                    HoverHandler {
                        cursorShape: Qt.IBeamCursor
                    }

                    FocusRing {
                        visible: hiddenKey.visualFocus
                        gap: 4
                        innerRadius: 3
                    }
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
        ThemeTimer {
            id: handOverLater
            interval: 0
            onTriggered: hiddenKey.handOver()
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
