import QtQuick

// One tab page of the settings window, 550 × 620. The tab host sets `isOnScreen` while the
// window is shown with this page's tab selected; `appeared` and `disappeared` follow it, also
// each time the window is closed and opened again. Pages live as long as the window, so what
// they hold survives switching tabs and closing the window.
Item {
    id: page

    property bool isOnScreen: false

    signal appeared
    signal disappeared

    implicitWidth: 550
    implicitHeight: 620

    onIsOnScreenChanged: {
        if (isOnScreen)
            appeared()
        else
            disappeared()
    }
}
