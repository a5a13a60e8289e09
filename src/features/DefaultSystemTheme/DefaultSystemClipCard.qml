pragma ComponentBehavior: Bound

import QtQuick
import Quellbox

// The default family's card: a rounded tile in the window colour with a header strip in the
// source application's colour (its icon, its name, the copy button), the clip's text, picture
// or files below, and the size badge over a fade at the bottom. It only draws.
ThemeClipCard {
    id: card

    // The looks of the three states, idle → pointer over the card → selected (selected wins).
    component CardLook: QtObject {
        property color strokeColor
        property real strokeWidth
        property real shadowOpacity
        property real shadowRadius
        property real shadowY
        property real scale
    }
    readonly property color accentColor: card.content.accentColor
    idleLook: CardLook {
        strokeColor: ThemeMix.withAlpha(SystemColors.gray, 0.1); strokeWidth: 1
        shadowOpacity: 0.05; shadowRadius: 4; shadowY: 2; scale: 1.0
    }
    hoverLook: CardLook {
        strokeColor: ThemeMix.withAlpha(SystemColors.label, SystemColors.label.a * 0.15); strokeWidth: 1
        shadowOpacity: 0.1; shadowRadius: 8; shadowY: 4; scale: 1.01
    }
    selectedLook: CardLook {
        strokeColor: card.accentColor; strokeWidth: 3
        shadowOpacity: 0.2; shadowRadius: 12; shadowY: 6; scale: 1.03
    }

    // 0 → 1 as the card turns selected (a spring, which overshoots a little) and hovered.
    readonly property real selection: motion.selection
    readonly property real hover: motion.hover

    readonly property color strokeColor: look("strokeColor")
    readonly property real strokeWidth: Math.max(0, look("strokeWidth"))
    readonly property real shadowOpacity: Math.max(0, look("shadowOpacity"))
    readonly property real shadowRadius: Math.max(0, look("shadowRadius"))
    readonly property real shadowY: look("shadowY")

    outline.radius: 16
    scale: look("scale")

    ThemeShadow {
        anchors.fill: parent
        glowName: "cardShadow"
        color: Qt.rgba(0, 0, 0, card.shadowOpacity)
        blurRadius: card.shadowRadius
        offsetY: card.shadowY
        radius: 16
    }

    Rectangle {
        objectName: "cardBackground"
        anchors.fill: parent
        radius: 16
        color: ThemeMix.withAlpha(SystemColors.windowBackground, 0.8)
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
