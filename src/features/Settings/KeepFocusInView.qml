import QtQuick
import Quellbox

// Scrolls `flickable` so that what holds the keyboard inside it is in view whenever the
// keyboard moves (Tab walking through a page): the control itself, or the scrolling box a
// control sits in (a prompt editor), with a little room around it.
Item {
    id: follower

    required property Flickable flickable
    property real margin: 10
    readonly property Item focusItem: Window.activeFocusItem

    // What to bring into view for `item`: the outermost scrolling box below the flickable that
    // holds it, else the item; nothing for an item outside the flickable.
    function placeFor(item: Item): Item {
        let target = item
        for (let it = item; it; it = it.parent) {
            if (it === follower.flickable.contentItem)
                return target
            if (it !== item && it instanceof Flickable)
                target = it
        }
        return null
    }

    // Scrolls as little as brings `item` into view; an item taller than the view shows its top.
    function reveal(item: Item) {
        const target = item ? follower.placeFor(item) : null
        if (!target)
            return
        const view = follower.flickable
        const place = target.mapToItem(view.contentItem, 0, 0, target.width, target.height)
        let y = view.contentY
        if (place.y - margin < y || place.height + 2 * margin > view.height)
            y = place.y - margin
        else if (place.y + place.height + margin > y + view.height)
            y = place.y + place.height + margin - view.height
        const lowest = view.originY
        const highest = view.originY + Math.max(0, view.contentHeight - view.height)
        view.contentY = Math.max(lowest, Math.min(highest, y))
    }

    visible: false

    onFocusItemChanged: afterLayout.restart()

    // Once the move's layout has settled (an editor just shown, a card just made).
    ThemeTimer {
        id: afterLayout
        interval: 0
        onTriggered: follower.reveal(follower.focusItem)
    }
}
