import QtQuick
import QtQuick.Layouts
import Quellbox

// One AI action as a card: its header, and under it while expanded its editor. A click on
// the header (anywhere but the trash) expands or collapses it, animated; a collapsed card's
// editor is hidden and takes no room. Tab walks the header, the trash and, while expanded,
// the editor's controls; leaving the card either way is the list's to route, since the card
// before or after may not be made yet.
Item {
    id: card

    required property int index
    required property string actionKey
    required property string actionId
    required property string title
    required property string prompt
    required property string icon
    required property bool isEnabled
    required property bool replaceContent
    required property bool isExpanded
    property AIActionListModel actions

    signal leftForward
    signal leftBackward
    // The trash was pressed while it held the keyboard; the card is about to go.
    signal deletedByKeyboard

    function firstStop(): Item {
        return header
    }
    function lastStop(): Item {
        if (editorPlace.visible)
            return editor.lastStop()
        return header.deleteButton
    }

    // 0 collapsed … 1 expanded; the editor's share of its height.
    property real expansion: isExpanded ? 1 : 0

    objectName: "actionCard"
    implicitHeight: column.implicitHeight

    // Collapsing hides the editor at once for typing, though it shrinks away for a moment: a
    // control of it that holds the keyboard hands it to the header.
    onIsExpandedChanged: {
        if (isExpanded)
            return
        for (let item = Window.activeFocusItem; item; item = item.parent) {
            if (item === editorPlace) {
                header.forceActiveFocus(Qt.OtherFocusReason)
                return
            }
        }
    }

    Behavior on expansion {
        NumberAnimation {
            duration: 200
            easing.type: Easing.BezierSpline
            easing.bezierCurve: ThemeAnimation.easeInOut
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: SystemColors.controlBackground
        border.color: ThemeMix.withAlpha(SystemColors.label, 0.08)
        border.width: 1
    }

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 0

        AIActionCardHeader {
            id: header
            Layout.fillWidth: true
            title: card.title
            icon: card.icon
            isEnabled: card.isEnabled
            replaceContent: card.replaceContent
            isExpanded: card.isExpanded
            onToggled: card.actions.toggleExpanded(card.actionKey)
            onDeleteRequested: {
                if (header.deleteButton.activeFocus)
                    card.deletedByKeyboard()
                card.actions.deleteAction(card.actionKey)
            }
            onLeftForward: card.leftForward()
            onLeftBackward: card.leftBackward()
        }

        // The editor's place, as tall as the editor times the expansion.
        Item {
            id: editorPlace
            objectName: "actionEditorPlace"
            Layout.fillWidth: true
            Layout.preferredHeight: editor.implicitHeight * card.expansion
            visible: card.expansion > 0
            opacity: card.expansion
            clip: true

            AIActionEditor {
                id: editor
                width: parent.width
                actions: card.actions
                actionKey: card.actionKey
                title: card.title
                prompt: card.prompt
                icon: card.icon
                isEnabled: card.isEnabled
                replaceContent: card.replaceContent
                onLeftForward: card.leftForward()
            }
        }
    }
}
