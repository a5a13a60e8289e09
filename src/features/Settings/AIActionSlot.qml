import QtQuick
import Quellbox

// One row of the AI tab's list: an action's card inside its stretch of the "AI Actions" box,
// with the gap to the next card. Made only while in view (or near it).
Item {
    id: slot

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
    property bool isLast: false
    property int margin: 20
    readonly property alias card: card
    // The gap between two cards, and the row's padding inside the box.
    readonly property int spacing: 8
    readonly property int padding: 10

    signal leftForward
    signal leftBackward
    // The card's trash was pressed from the keyboard: the card goes, the keyboard stays here.
    signal deletedByKeyboard

    objectName: "actionSlot"
    implicitHeight: card.height + (isLast ? 0 : spacing)

    SettingsBoxPiece {
        x: slot.margin
        width: slot.width - 2 * slot.margin
        height: slot.height
    }

    AIActionCard {
        id: card
        x: slot.margin + slot.padding
        width: slot.width - 2 * (slot.margin + slot.padding)
        index: slot.index
        actionKey: slot.actionKey
        actionId: slot.actionId
        title: slot.title
        prompt: slot.prompt
        icon: slot.icon
        isEnabled: slot.isEnabled
        replaceContent: slot.replaceContent
        isExpanded: slot.isExpanded
        actions: slot.actions
        onLeftForward: slot.leftForward()
        onLeftBackward: slot.leftBackward()
        onDeletedByKeyboard: slot.deletedByKeyboard()
    }
}
