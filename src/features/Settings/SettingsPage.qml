import QtQuick

// One tab page of the settings window, 550 × 620. The tab host sets `isOnScreen` while the
// window is shown with this page's tab selected; `appeared` and `disappeared` follow it, also
// each time the window is closed and opened again. Pages live as long as the window, so what
// they hold survives switching tabs and closing the window.
//
// When its tab is selected the page takes the keyboard itself (takeKeyboard()), with no control
// marked: what is typed then edits nothing, and Tab goes to the page's first control, Shift+Tab
// to its last. A page whose controls are not all made at once (a list that makes its rows as
// they come into view) gives its own firstControl() and lastControl().
Item {
    id: page

    property bool isOnScreen: false

    signal appeared
    signal disappeared

    // Whether `item` lies inside this page.
    function holds(item: Item): bool {
        for (let it = item; it; it = it.parent) {
            if (it === page)
                return true
        }
        return false
    }

    // The first and the last control Tab reaches on this page; null when it has none.
    function firstControl(): Item {
        const next = page.nextItemInFocusChain(true)
        return next && next !== page && page.holds(next) ? next : null
    }
    function lastControl(): Item {
        const previous = page.nextItemInFocusChain(false)
        return previous && previous !== page && page.holds(previous) ? previous : null
    }

    function takeKeyboard() {
        page.forceActiveFocus(Qt.OtherFocusReason)
    }

    implicitWidth: 550
    implicitHeight: 620

    Keys.onTabPressed: page.firstControl()?.forceActiveFocus(Qt.TabFocusReason)
    Keys.onBacktabPressed: page.lastControl()?.forceActiveFocus(Qt.BacktabFocusReason)

    onIsOnScreenChanged: {
        if (isOnScreen)
            appeared()
        else
            disappeared()
    }
}
