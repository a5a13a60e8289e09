import QtQuick
import Quellbox

// The Glassmorphism card: a pane of frosted glass. A faint white plate under a white tint that
// brightens when the card is selected, the header (source icon, name, copy button) above the
// clip's text, picture or files with the size badge, a white gradient rim, a soft shadow and a
// blue glow around the selected card. The glass is translucent, so the shadows show through it.
ThemeClipCard {
    id: card

    // The looks of the three states, idle → pointer over the card → selected (selected wins).
    component CardLook: QtObject {
        property real tint
        property real rimWidth
        property real glow
        property real scale
    }
    idleLook: CardLook {
        tint: 0.1; rimWidth: 1; glow: 0; scale: 1.0
    }
    hoverLook: CardLook {
        tint: 0.1; rimWidth: 1; glow: 0; scale: 1.01
    }
    selectedLook: CardLook {
        tint: 0.3; rimWidth: 2; glow: 0.3; scale: 1.03
    }

    readonly property real cornerRadius: 16
    // The glass is white, and dark in the dark scheme: white glass under white type left it at
    // 2 to 3.5:1.
    readonly property real glassShade: ColorScheme.effectiveDark ? 0 : 1

    readonly property real tint: Math.max(0, look("tint"))
    readonly property real rimWidth: Math.max(0, look("rimWidth"))
    readonly property real glow: Math.max(0, look("glow"))

    outline.radius: card.cornerRadius
    scale: look("scale")

    motion.selectionDuration: ThemeAnimation.springDuration(0.4, 0.7)
    motion.selectionCurve: ThemeAnimation.springCurve(0.4, 0.7)
    motion.hoverDuration: 200

    ThemeCardShadow {
        clipCard: card
        blurRadius: 8
        offsetY: 4
        color: Qt.rgba(0, 0, 0, 0.1)
    }

    ThemeCardShadow {
        objectName: "cardGlow"
        clipCard: card
        visible: card.glow > 0
        blurRadius: 15
        color: ThemeMix.withAlpha(SystemColors.blue, card.glow)
    }

    ThemeShape {
        objectName: "cardPlate"
        anchors.fill: parent
        radius: card.cornerRadius
        fillColor: Qt.rgba(card.glassShade, card.glassShade, card.glassShade, 0.1)
    }

    ThemeShape {
        objectName: "cardTint"
        anchors.fill: parent
        radius: card.cornerRadius
        fillColor: Qt.rgba(card.glassShade, card.glassShade, card.glassShade, card.tint)
    }

    GlassmorphismCardHeader {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        content: card.content
        onCopyRequested: card.copy()
    }

    GlassmorphismCardBody {
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clipRecord: card.clipRecord
        content: card.content
    }

    // Centred on the outline: half of it lies outside the card.
    ThemeShape {
        objectName: "cardRim"
        anchors.fill: parent
        radius: card.cornerRadius
        strokeWidth: card.rimWidth
        strokeGradient: ThemeGradient {
            start: Qt.point(0, 0)
            end: Qt.point(1, 1)
            colors: [Qt.rgba(1, 1, 1, 0.6), Qt.rgba(1, 1, 1, 0), Qt.rgba(1, 1, 1, 0.3)]
        }
    }
}
