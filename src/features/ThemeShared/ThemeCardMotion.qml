import QtQuick
import Quellbox

// The progress a card mixes its looks with: `selection` and `hover` run 0 → 1 as the card
// turns selected and hovered, on the family's curves, and back. A card the strip reuses for
// another clip (a new `identity`) takes its new state's values at once, without animating, and
// so does a card selected while its window is hidden: the panel opens with it drawn selected.
//
//   isSelected, isHovering        the card's states
//   identity                      the clip shown (its uuid)
//   selectionDuration, selectionCurve   ms and a bezierCurve list (ThemeAnimation.springCurve
//   hoverDuration, hoverCurve           with springDuration for a spring)
//   selection, hover              read only: the progress, 0 … 1 (a spring may overshoot)
Item {
    id: motion

    property bool isSelected: false
    property bool isHovering: false
    property string identity
    property int selectionDuration: ThemeAnimation.springDuration(0.3, 0.6)
    property var selectionCurve: ThemeAnimation.springCurve(0.3, 0.6)
    property int hoverDuration: 150
    property var hoverCurve: ThemeAnimation.easeOut

    readonly property alias selection: progress.selection
    readonly property alias hover: progress.hover

    visible: false

    function settle() {
        selectionAnimation.stop()
        hoverAnimation.stop()
        progress.selection = isSelected ? 1 : 0
        progress.hover = isHovering ? 1 : 0
    }

    onIsSelectedChanged: {
        selectionAnimation.stop()
        if (!motion.Window.window || !motion.Window.window.visible) {
            progress.selection = isSelected ? 1 : 0
            return
        }
        selectionAnimation.to = isSelected ? 1 : 0
        selectionAnimation.start()
    }
    onIsHoveringChanged: {
        hoverAnimation.stop()
        hoverAnimation.to = isHovering ? 1 : 0
        hoverAnimation.start()
    }
    // After every property of the new clip has arrived, whatever their order.
    onIdentityChanged: settleTimer.restart()
    Component.onCompleted: settle()

    QtObject {
        id: progress
        property real selection: 0
        property real hover: 0
    }

    ThemeTimer {
        id: settleTimer
        interval: 0
        onTriggered: motion.settle()
    }

    NumberAnimation {
        id: selectionAnimation
        target: progress
        property: "selection"
        duration: motion.selectionDuration
        easing.type: Easing.BezierSpline
        easing.bezierCurve: motion.selectionCurve
    }

    NumberAnimation {
        id: hoverAnimation
        target: progress
        property: "hover"
        duration: motion.hoverDuration
        easing.type: Easing.BezierSpline
        easing.bezierCurve: motion.hoverCurve
    }
}
