import QtQuick
import Quellbox

// The hot-key recorder: shows the panel's global shortcut; a click (or Space or Return while
// it has the keyboard) starts recording, and the next shortcut pressed with Ctrl, Alt or Super
// replaces it. Escape, or the keyboard leaving the recorder, cancels.
Rectangle {
    id: recorder

    readonly property alias errorText: recorderModel.errorText
    readonly property alias isRecording: recorderModel.isRecording
    readonly property bool windowActive: Window.active
    readonly property bool windowShown: Window.window !== null && Window.window.visible

    implicitWidth: Math.max(130, label.implicitWidth + 20)
    implicitHeight: 22
    radius: 5
    color: SystemColors.control
    border.color: recorderModel.isRecording ? SystemColors.accent : SystemColors.separator
    border.width: recorderModel.isRecording ? 2 : 1
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: label.text

    FocusRing {
        visible: recorder.activeFocus
        innerRadius: recorder.radius
    }

    ShortcutRecorderModel {
        id: recorderModel
        objectName: "shortcutRecorderModel"
    }

    Text {
        id: label
        objectName: "shortcutText"
        anchors.centerIn: parent
        text: recorderModel.isRecording ? qsTr("Press a shortcut") : recorderModel.shortcutText
        color: recorderModel.isRecording ? SystemColors.secondaryLabel : SystemColors.label
        font.family: "Inter"
        font.pixelSize: 13
    }

    TapHandler {
        onTapped: {
            recorder.forceActiveFocus(Qt.MouseFocusReason)
            recorderModel.startRecording()
        }
    }

    // While recording, every combination is the recorder's, those that switch tabs too.
    Keys.onShortcutOverride: event => event.accepted = recorderModel.isRecording
    Keys.onPressed: event => {
        if (recorderModel.handleKeyPress(event.key, event.modifiers, event.nativeScanCode)) {
            event.accepted = true
        } else if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            recorderModel.startRecording()
            event.accepted = true
        }
    }

    // The keyboard leaving the recorder, or the window, ends the recording.
    onActiveFocusChanged: {
        if (!activeFocus)
            recorderModel.cancelRecording()
    }
    onWindowActiveChanged: {
        if (!windowActive)
            recorderModel.cancelRecording()
    }
    onWindowShownChanged: {
        if (!windowShown)
            recorderModel.cancelRecording()
    }
}
