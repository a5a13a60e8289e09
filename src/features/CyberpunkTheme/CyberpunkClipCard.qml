import QtQuick
import Quellbox

// The Cyberpunk card: a square-cornered dark terminal panel (the dark scheme's window colour at
// 0.9 over black at 0.6, in either scheme) under a faint 20-point grid in the accent, with a
// header reading "SYS." and the source name in spaced capitals, the clip's monospaced text,
// picture or files over a fade with the yellow "DAT_SIZE: " badge, and an open neon frame of
// chamfered corners and side ticks. The accent is neon cyan, neon pink while selected; the
// pointer and the selection light a glow in the accent and enlarge the card. The card is cut to
// its rectangle. It only draws.
ThemeClipCard {
    id: card

    readonly property CyberpunkPalette colors: CyberpunkPalette {}

    // The looks of the three states, idle → pointer over the card → selected (selected wins).
    component CardLook: QtObject {
        property real glow
        property real scale
        property real textOpacity
        property real labelGlow
    }
    idleLook: CardLook {
        glow: 0; scale: 1.0; textOpacity: 0.7; labelGlow: 0
    }
    hoverLook: CardLook {
        glow: 4; scale: 1.02; textOpacity: 0.7; labelGlow: 0
    }
    selectedLook: CardLook {
        glow: 8; scale: 1.05; textOpacity: 1; labelGlow: 1
    }

    // Scale and glow follow the spring as it overshoots; colours and opacities stop at either
    // end.
    readonly property real settledSelection: Math.max(0, Math.min(1, motion.selection))
    function settledLook(name: string): real {
        return ThemeMix.look(idleLook, hoverLook, selectedLook, motion.hover, card.settledSelection, name)
    }

    readonly property color accent: ThemeMix.color(colors.neonCyan, colors.neonPink, motion.selection)
    readonly property real glowRadius: Math.max(0, look("glow"))

    content.imageBadgeSuffix: " KB"
    content.textBadgeSuffix: " CHR"

    scale: look("scale")

    motion.selectionDuration: ThemeAnimation.springDuration(0.3, 0.5)
    motion.selectionCurve: ThemeAnimation.springCurve(0.3, 0.5)
    motion.hoverDuration: 100

    // Outside the face's cut, so it shows round the card.
    ThemeShadow {
        objectName: "cardGlow"
        anchors.fill: parent
        visible: card.glowRadius > 0
        blurRadius: card.glowRadius
        color: ThemeMix.withAlpha(card.accent, 0.5)
    }

    Item {
        objectName: "cardFace"
        anchors.fill: parent
        clip: true

        Rectangle {
            objectName: "cardBacking"
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.6)
        }

        // Dark in the light scheme too: on the light window colour the body turns mid grey and
        // the cyan text on it barely reads.
        Rectangle {
            objectName: "cardPlate"
            anchors.fill: parent
            color: ThemeMix.withAlpha(SystemColors.inScheme(true).windowBackground, 0.9)
        }

        ThemePattern {
            objectName: "cardGrid"
            anchors.fill: parent
            kind: ThemePattern.Lines
            columnSpacing: 20
            rowSpacing: 20
            lineWidth: 1
            color: ThemeMix.withAlpha(card.accent, 0.08)
        }

        CyberpunkCardHeader {
            id: header
            anchors.left: parent.left
            anchors.right: parent.right
            height: 32
            content: card.content
            accent: card.accent
            labelGlow: card.settledLook("labelGlow")
            onCopyRequested: card.copy()
        }

        CyberpunkCardBody {
            anchors.top: header.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            clipRecord: card.clipRecord
            content: card.content
            textColor: ThemeMix.withAlpha(card.colors.neonCyan, card.settledLook("textOpacity"))
        }

        CyberpunkFrame {
            objectName: "cardFrame"
            anchors.fill: parent
            color: card.accent
            selection: card.settledSelection
        }
    }
}
