import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Quellbox

// The root of every family's bar control (search, new folder, settings, the search field's
// close button): a plain button that never takes the keyboard, whose `hint` says what it does,
// as its tooltip on hover and as its name for assistive technology. Two controls a family draws
// alike (the same glyph on the same disc) are told apart by it.
//
//     FairycoreCircleButton {          // a family's button, built on ThemeBarButton
//         hint: qsTr("New Folder")
//         onClicked: ThemeControlBarActions.newFolder()
//     }
T.AbstractButton {
    id: button

    property string hint

    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: hint
    ToolTip.text: hint
    // Only while it is shown in a window: a control the bar has just taken away (the search disc
    // once the field opens) can still count as hovered, and its tooltip would have nowhere to go.
    // The pause before it shows is the control's own: Qt's delayed opening outlives a control
    // taken away meanwhile, and then opens with nowhere to go.
    ToolTip.visible: hint !== "" && hoverHeld && visible && Window.window !== null
    ToolTip.delay: 0

    property bool hoverHeld: false

    onHoveredChanged: {
        if (!hovered)
            hoverHeld = false
    }

    ThemeTimer {
        interval: 600
        running: button.hovered && !button.hoverHeld
        onTriggered: button.hoverHeld = true
    }
}
