import QtQuick
import QtQuick.Controls
import Quellbox

// The strip's list: one row of cards that takes the keyboard while the panel shows. Keys go
// to the coordinator; the visible range is reported to it on every scroll and resize, and the
// scrolls it asks for are animated here.
ListView {
    id: list

    required property ThemeClipCollectionCoordinator coordinator
    readonly property size cardSize: coordinator.cardSize

    // The strip's own coordinates start at the left inset's outer edge.
    function reportViewport() {
        coordinator.setViewport(contentX - originX + leftMargin, width)
    }

    function scrollTo(visibleMinX, durationMs) {
        const to = visibleMinX + originX - leftMargin
        if (scrollAnimation.running && scrollAnimation.to === to)
            return
        scrollAnimation.stop()
        if (durationMs <= 0) {
            contentX = to
            return
        }
        scrollAnimation.from = contentX
        scrollAnimation.to = to
        scrollAnimation.duration = durationMs
        scrollAnimation.start()
    }

    orientation: ListView.Horizontal
    model: coordinator.model
    spacing: coordinator.itemSpacing
    leftMargin: coordinator.insetLeft
    rightMargin: coordinator.insetRight
    reuseItems: true
    cacheBuffer: coordinator.cardSize.width * 2
    keyNavigationEnabled: false
    currentIndex: -1
    highlightFollowsCurrentItem: false
    boundsBehavior: Flickable.StopAtBounds
    flickableDirection: Flickable.HorizontalFlick
    clip: true
    focus: true
    // The panel hands the keyboard to the first item that declares this.
    readonly property bool keyboardResponder: true
    activeFocusOnTab: true

    ScrollBar.horizontal: ScrollBar {
        policy: ScrollBar.AlwaysOff
    }

    Keys.onPressed: event => {
        event.accepted = coordinator.handleKey(event.key, event.modifiers)
    }

    onContentXChanged: reportViewport()
    onWidthChanged: reportViewport()
    onOriginXChanged: reportViewport()

    // Cards for clips that arrive while the panel is hidden are made a moment after the last
    // change, not by the next showing: a hidden window lays nothing out, so without this the
    // first showing after many copies would make every card it shows at once.
    ThemeTimer {
        id: makeCardsAhead
        interval: 300
        onTriggered: list.forceLayout()
    }
    Connections {
        target: list.model
        function onRowsInserted() {
            makeCardsAhead.restart()
        }
        function onRowsRemoved() {
            makeCardsAhead.restart()
        }
        function onRowsMoved() {
            makeCardsAhead.restart()
        }
        function onModelReset() {
            makeCardsAhead.restart()
        }
    }

    NumberAnimation {
        id: scrollAnimation
        target: list
        property: "contentX"
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0.22, 0.9, 0.25, 1.0, 1, 1]
    }

    ThemeHorizontalWheelScrollView {
        target: list
        onScrolled: scrollAnimation.stop()
    }
}
