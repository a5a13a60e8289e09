import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quellbox

// The editor of an expanded AI action card, under a divider: name, symbol with its preview,
// prompt, and the "Enabled" and "Replace Content" switches. Every change is stored at once,
// keystroke by keystroke; the shown values always come back from the stored action. The
// prompt keeps to its bound, with a caption when an edit or a paste went past it; a paste
// goes in already cut, since the editor would lay out a larger text whole first. The prompt
// editor grows with its text up to a bound and then scrolls inside; Tab in it moves on to the
// next control instead of typing a tab. Tab after the last switch leaves the card.
ColumnLayout {
    id: editor

    required property AIActionListModel actions
    required property string actionKey
    required property string title
    required property string prompt
    required property string icon
    required property bool isEnabled
    required property bool replaceContent
    // The prompt editor's height bounds, its frame's padding excluded.
    readonly property int promptMinHeight: 84
    readonly property int promptMaxHeight: 200

    signal leftForward

    function lastStop(): Item {
        return replaceSwitch
    }

    component Divider: Rectangle {
        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        implicitHeight: 1
        color: SystemColors.separator
    }

    component SwitchLabel: Text {
        color: SystemColors.secondaryLabel
        font.family: "Inter"
        font.pixelSize: 12
    }

    objectName: "actionEditor"
    spacing: 0

    Divider {}

    AITextField {
        objectName: "actionNameField"
        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        Layout.topMargin: 8
        Layout.bottomMargin: 8
        bordered: false
        font.pixelSize: 12
        placeholderText: qsTr("Action Name")
        text: editor.title
        onTextEdited: editor.actions.setTitle(editor.actionKey, text)
    }

    Divider {}

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        Layout.topMargin: 7
        Layout.bottomMargin: 7
        spacing: 6

        AITextField {
            objectName: "actionSymbolField"
            Layout.fillWidth: true
            bordered: false
            font.pixelSize: 12
            color: SystemColors.secondaryLabel
            placeholderText: qsTr("Icon Name")
            text: editor.icon
            onTextEdited: editor.actions.setIcon(editor.actionKey, text)
        }
        SystemSymbolIcon {
            objectName: "actionSymbolPreview"
            Layout.preferredWidth: 14
            symbol: editor.icon
            pointSize: 12
            color: SystemColors.secondaryLabel
        }
    }

    Divider {}

    Rectangle {
        objectName: "actionPromptFrame"
        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        Layout.topMargin: 10
        Layout.bottomMargin: 10
        implicitHeight: Math.min(editor.promptMaxHeight, Math.max(editor.promptMinHeight, promptArea.implicitHeight)) + 12
        radius: 8
        color: SystemColors.controlBackground
        border.color: promptArea.activeFocus ? SystemColors.accent
                                             : ThemeMix.withAlpha(SystemColors.secondaryLabel, 0.2 * SystemColors.secondaryLabel.a)
        border.width: promptArea.activeFocus ? 2 : 1

        // A longer prompt scrolls here, following the cursor, so the card keeps its size.
        Flickable {
            id: promptScroller

            objectName: "actionPromptScroller"
            anchors.fill: parent
            anchors.margins: 6
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                policy: promptScroller.contentHeight > promptScroller.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            }

            TextArea.flickable: TextArea {
                id: promptArea

                // The last edit went past the bound and was cut.
                property bool wasCut: false

                objectName: "actionPromptArea"
                padding: 0
                rightPadding: 10
                textFormat: TextEdit.PlainText
                wrapMode: editor.actions.wrapsAnywhere(editor.prompt) ? TextEdit.WrapAnywhere : TextEdit.Wrap
                font.family: "JetBrains Mono"
                font.pixelSize: 13
                color: SystemColors.label
                selectionColor: SystemColors.accent
                selectedTextColor: "white"
                selectByMouse: true
                background: null
                text: editor.prompt
                onTextChanged: {
                    if (text === editor.prompt)
                        return
                    // Storing may set the text back from the settings at once.
                    const edited = length
                    const kept = editor.actions.setPrompt(editor.actionKey, text)
                    if (kept < length)
                        remove(kept, length)
                    wasCut = kept < edited
                }
                Keys.onPressed: event => {
                    if (!event.matches(StandardKey.Paste))
                        return
                    event.accepted = true
                    const paste = editor.actions.promptPaste(length, selectionEnd - selectionStart)
                    if (selectionEnd > selectionStart)
                        remove(selectionStart, selectionEnd)
                    insert(cursorPosition, paste.text)
                    wasCut = paste.wasCut
                }
                // A tab typed into a prompt would be sent along with it; Tab moves on instead.
                Keys.onTabPressed: promptArea.nextItemInFocusChain(true)?.forceActiveFocus(Qt.TabFocusReason)
                Keys.onBacktabPressed: promptArea.nextItemInFocusChain(false)?.forceActiveFocus(Qt.BacktabFocusReason)
            }
        }
    }

    SettingsCaption {
        objectName: "promptLimitNote"
        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        Layout.bottomMargin: 8
        visible: promptArea.wasCut
        text: editor.actions.promptLimitText
    }

    Divider {}

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        Layout.topMargin: 7
        Layout.bottomMargin: 7

        SwitchLabel {
            text: qsTr("Enabled")
        }
        Item {
            Layout.fillWidth: true
        }
        SettingsSwitch {
            objectName: "actionEnabledSwitch"
            value: editor.isEnabled
            Accessible.name: qsTr("Enabled")
            onEdited: value => editor.actions.setEnabled(editor.actionKey, value)
        }
    }

    Divider {}

    // Dimmed while the action is off, yet still operable.
    ColumnLayout {
        objectName: "replaceBlock"
        Layout.fillWidth: true
        spacing: 0
        opacity: editor.isEnabled ? 1 : 0.5

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.topMargin: 7
            Layout.bottomMargin: 7
            spacing: 4

            SwitchLabel {
                text: qsTr("Replace Content")
            }
            SystemSymbolIcon {
                symbol: "arrow.triangle.2.circlepath"
                pointSize: 10
                color: SystemColors.orange
            }
            Item {
                Layout.fillWidth: true
            }
            SettingsSwitch {
                id: replaceSwitch
                objectName: "actionReplaceSwitch"
                value: editor.replaceContent
                Accessible.name: qsTr("Replace Content")
                onEdited: value => editor.actions.setReplaceContent(editor.actionKey, value)
                Keys.onTabPressed: editor.leftForward()
            }
        }
        SettingsCaption {
            objectName: "replaceNote"
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.bottomMargin: 7
            visible: editor.replaceContent
            text: qsTr("The AI result will replace the original clipboard content.")
            color: SystemColors.orange
        }
    }
}
