import QtQuick
import QtQuick.Controls
import Quellbox

// The AI tab: the chat-completions provider with its API key, model and address, and the
// list of AI actions the clip cards offer. Every change is stored the moment it is made; the
// key goes only to the system keyring.
//
// The tab is one list: "Provider Settings" and the title of "AI Actions" above the cards, the
// buttons and the hint below them. Only the cards in view (and a little around) are made, so a
// settings file with thousands of actions opens the tab at once. Tab walks the controls in
// reading order; a card not made yet is made when the keyboard comes to it.
SettingsPage {
    id: page

    readonly property int margin: 20
    // The card whose trash the keyboard pressed last, until the list has let it go.
    property int deletedCard: -1

    // The first and the last control of the tab, where Tab from the page itself goes.
    function firstControl(): Item {
        return actionList.headerStop(true)
    }
    function lastControl(): Item {
        return actionList.footerStop(false)
    }

    objectName: "aiSettingsView"

    onAppeared: aiSettings.appeared()
    onDisappeared: aiSettings.disappeared()

    AISettingsModel {
        // Not named like the sections' own property: inside a section that property is found
        // first, and a section given "settingsModel: settingsModel" is given itself.
        id: aiSettings
        objectName: "aiSettingsModel"
    }

    ListView {
        id: actionList

        // The first or the last control above the cards, and below them.
        function headerStop(first: bool): Item {
            const header = actionList.headerItem as AIActionsHeader
            return header ? (first ? header.firstStop() : header.lastStop()) : null
        }
        function footerStop(first: bool): Item {
            const footer = actionList.footerItem as AIActionsFooter
            return footer ? (first ? footer.firstStop() : footer.lastStop()) : null
        }

        function giveKeyboard(stop: Item, forward: bool) {
            if (stop)
                stop.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
        }

        // Gives the keyboard to the first control of the card at `index` (its last one when
        // coming backwards), making the card first if it was not in view.
        function enterCard(index: int, forward: bool) {
            positionViewAtIndex(index, ListView.Contain)
            const slot = itemAtIndex(index) as AIActionSlot
            if (slot)
                giveKeyboard(forward ? slot.card.firstStop() : slot.card.lastStop(), forward)
        }

        // Tab after the provider's last control: the first card, or the buttons under none.
        function enterFromAbove() {
            if (count > 0)
                enterCard(0, true)
            else
                giveKeyboard(footerStop(true), true)
        }

        // Shift+Tab before the buttons: the last card, or the provider's last control.
        function enterFromBelow() {
            if (count > 0)
                enterCard(count - 1, false)
            else
                giveKeyboard(headerStop(false), false)
        }

        // Tab leaving the card at `index` forwards or backwards.
        function leaveCard(index: int, forward: bool) {
            if (forward && index + 1 < count)
                enterCard(index + 1, true)
            else if (forward)
                giveKeyboard(footerStop(true), true)
            else if (index > 0)
                enterCard(index - 1, false)
            else
                giveKeyboard(headerStop(false), false)
        }

        // A card deleted from its trash by the keyboard hands the keyboard to the card now in
        // its place, or to the one before it, or to the buttons.
        function cardDeleted(index: int) {
            if (index < count)
                enterCard(index, true)
            else if (count > 0)
                enterCard(count - 1, true)
            else
                giveKeyboard(footerStop(true), true)
        }

        objectName: "aiSettingsForm"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // Cards a little out of view are made ahead, so scrolling shows them at once.
        cacheBuffer: 400
        ScrollBar.vertical: ScrollBar {}
        model: aiSettings.actions

        // The header, the rows and the footer are made by the list, each in a context of its own,
        // and reach the tab by its ids.
        // qmllint disable unqualified
        header: AIActionsHeader {
            width: actionList.width
            margin: page.margin
            settingsModel: aiSettings
            hasCards: actionList.count > 0
            onLeftForward: actionList.enterFromAbove()
            onLeftBackward: actionList.giveKeyboard(actionList.footerStop(false), false)
        }

        delegate: AIActionSlot {
            width: actionList.width
            margin: page.margin
            isLast: index === actionList.count - 1
            actions: aiSettings.actions
            onLeftForward: actionList.leaveCard(index, true)
            onLeftBackward: actionList.leaveCard(index, false)
            onDeletedByKeyboard: {
                page.deletedCard = index
                afterDeletion.restart()
            }
        }

        footer: AIActionsFooter {
            width: actionList.width
            settingsModel: aiSettings
            hasCards: actionList.count > 0
            onLeftForward: actionList.giveKeyboard(actionList.headerStop(true), true)
            onLeftBackward: actionList.enterFromBelow()
        }
        // qmllint enable unqualified
    }

    // Once the deleted card has left the list.
    ThemeTimer {
        id: afterDeletion
        interval: 0
        onTriggered: actionList.cardDeleted(page.deletedCard)
    }

    KeepFocusInView {
        flickable: actionList
    }
}
