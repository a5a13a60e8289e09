pragma ComponentBehavior: Bound

import QtQuick
import Qt5Compat.GraphicalEffects
import Quellbox

// The default family's card: a rounded tile in the window colour with a header strip in the
// source application's colour (its icon, its name, the copy button), the clip's text, picture
// or files below, and the size badge over a fade at the bottom. It only draws.
ThemeClipCard {
    id: card

    // The looks of the three states, idle → pointer over the card → selected (selected wins).
    readonly property color accentColor: card.content.accentColor
    readonly property var idleLook: ({
            strokeColor: card.withAlpha(SystemColors.gray, 0.1), strokeWidth: 1,
            shadowOpacity: 0.05, shadowRadius: 4, shadowY: 2, scale: 1.0
        })
    readonly property var hoverLook: ({
            strokeColor: card.withAlpha(SystemColors.label, SystemColors.label.a * 0.15), strokeWidth: 1,
            shadowOpacity: 0.1, shadowRadius: 8, shadowY: 4, scale: 1.01
        })
    readonly property var selectedLook: ({
            strokeColor: card.accentColor, strokeWidth: 3,
            shadowOpacity: 0.2, shadowRadius: 12, shadowY: 6, scale: 1.03
        })

    // 0 → 1 as the card turns selected (a spring, which overshoots a little) and hovered.
    property real selection: 0
    property real hover: 0

    function withAlpha(color, alpha) {
        return Qt.rgba(color.r, color.g, color.b, alpha)
    }
    function mix(from, to, amount) {
        return from + (to - from) * amount
    }
    function mixColor(from, to, amount) {
        const t = Math.max(0, Math.min(1, amount))
        return Qt.rgba(mix(from.r, to.r, t), mix(from.g, to.g, t), mix(from.b, to.b, t), mix(from.a, to.a, t))
    }
    function look(name) {
        return mix(mix(idleLook[name], hoverLook[name], hover), selectedLook[name], selection)
    }

    readonly property color strokeColor: mixColor(mixColor(idleLook.strokeColor, hoverLook.strokeColor, hover),
                                                  selectedLook.strokeColor, selection)
    readonly property real strokeWidth: Math.max(0, look("strokeWidth"))
    readonly property real shadowOpacity: Math.max(0, look("shadowOpacity"))
    readonly property real shadowRadius: Math.max(0, look("shadowRadius"))
    readonly property real shadowY: look("shadowY")

    // A card shown for another clip starts from its state's look, without animating to it.
    function settle() {
        selectionAnimation.stop()
        hoverAnimation.stop()
        selection = isSelected ? 1 : 0
        hover = isHoveringCard ? 1 : 0
    }

    onIsSelectedChanged: {
        selectionAnimation.stop()
        selectionAnimation.to = isSelected ? 1 : 0
        selectionAnimation.start()
    }
    onIsHoveringCardChanged: {
        hoverAnimation.stop()
        hoverAnimation.to = isHoveringCard ? 1 : 0
        hoverAnimation.start()
    }
    Component.onCompleted: settle()

    // After every property of the new clip has arrived, whatever their order.
    property string shownUuid
    Connections {
        target: card.content
        function onClipRecordChanged() {
            if (card.content.uuid === card.shownUuid)
                return
            card.shownUuid = card.content.uuid
            settleTimer.restart()
        }
    }
    Timer {
        id: settleTimer
        interval: 0
        onTriggered: card.settle()
    }

    NumberAnimation {
        id: selectionAnimation
        target: card
        property: "selection"
        duration: ThemeAnimation.springDuration(0.3, 0.6)
        easing.type: Easing.BezierSpline
        easing.bezierCurve: ThemeAnimation.springCurve(0.3, 0.6)
    }

    NumberAnimation {
        id: hoverAnimation
        target: card
        property: "hover"
        duration: 150
        easing.type: Easing.BezierSpline
        easing.bezierCurve: ThemeAnimation.easeOut
    }

    implicitWidth: 210
    implicitHeight: 198
    scale: look("scale")

    // The card's shadow: its rounded shape blurred by about the shadow's radius, moved down by
    // the shadow's offset. A glow shader takes its size as a uniform, so the shadow can follow
    // the state's animation without a new blur shader at every step.
    RectangularGlow {
        objectName: "cardShadow"
        readonly property real inset: card.shadowRadius / 4
        x: inset
        y: card.shadowY + inset
        width: card.width - 2 * inset
        height: card.height - 2 * inset
        glowRadius: card.shadowRadius
        cornerRadius: 16 - inset + glowRadius
        spread: 0
        color: Qt.rgba(0, 0, 0, card.shadowOpacity)
    }

    Rectangle {
        objectName: "cardBackground"
        anchors.fill: parent
        radius: 16
        color: card.withAlpha(SystemColors.windowBackground, 0.8)
    }

    // Above the body, whose background reaches up under it.
    DefaultSystemCardHeader {
        id: header
        z: 1
        anchors.left: parent.left
        anchors.right: parent.right
        content: card.content
        onCopyRequested: card.copy()
    }

    DefaultSystemCardBody {
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clipRecord: card.clipRecord
        content: card.content
    }

    // The stroke lies on the shape's outline, half inside and half outside.
    Rectangle {
        objectName: "cardBorder"
        anchors.fill: parent
        anchors.margins: -card.strokeWidth / 2
        radius: 16 + card.strokeWidth / 2
        color: "transparent"
        border.width: card.strokeWidth
        border.color: card.strokeColor
        antialiasing: true
    }
}
