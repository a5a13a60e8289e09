import QtQuick
import Quellbox

// The Hacker Terminal card: a black terminal window cut to a radius-4 outline, faint scan-line
// bands behind a dark green title row (marker, green-tinted icon, the glowing upper-cased
// "> NAME" prompt and the square "CP" key) above the clip's monospaced text, picture or files
// with a bracketed size badge. A thin dim green frame lies on the outline, inside the cut, so
// its inner half shows; selected, the frame brightens and widens, the accents turn near-white,
// the text bright green, and a green glow surrounds the card.
ThemeClipCard {
    id: card

    readonly property HackerTerminalPalette colors: HackerTerminalPalette {}

    // The looks of the three states, idle → pointer over the card → selected (selected wins;
    // the pointer only lifts the card, it never glows).
    component CardLook: QtObject {
        property real scale
        property real frameWidth
        property real glow
        property real titleGlow
    }
    idleLook: CardLook {
        scale: 1.0; frameWidth: 1; glow: 0; titleGlow: 0.3
    }
    hoverLook: CardLook {
        scale: 1.01; frameWidth: 1; glow: 0; titleGlow: 0.3
    }
    selectedLook: CardLook {
        scale: 1.04; frameWidth: 1.5; glow: 0.5; titleGlow: 0.8
    }

    readonly property real cornerRadius: 4
    readonly property real selection: Math.max(0, Math.min(1, motion.selection))

    // The marker, icon tint and title; the clip text; the frame.
    readonly property color accent: ThemeMix.color(colors.matrixGreen, colors.brightWhite, selection)
    readonly property color textColor: ThemeMix.color(colors.dimGreen, colors.matrixGreen, selection)
    readonly property color frameColor: ThemeMix.color(ThemeMix.withAlpha(colors.dimGreen, 0.5), colors.matrixGreen,
                                                       selection)
    readonly property real frameWidth: Math.max(0, look("frameWidth"))
    readonly property real glow: Math.max(0, look("glow"))

    content.imageBadgeSuffix: "KB"
    content.textBadgeSuffix: "B"

    outline.radius: card.cornerRadius
    scale: look("scale")

    motion.selectionDuration: ThemeAnimation.springDuration(0.3, 0.55)
    motion.selectionCurve: ThemeAnimation.springCurve(0.3, 0.55)
    motion.hoverDuration: 120

    // Outside the cut, round the selected card only.
    ThemeCardShadow {
        objectName: "cardGlow"
        clipCard: card
        visible: card.glow > 0
        blurRadius: 8
        color: ThemeMix.withAlpha(card.colors.matrixGreen, card.glow)
    }

    // Sharp up to the selected card's scale.
    ThemeCardFace {
        objectName: "cardClip"
        clipCard: card

        Rectangle {
            objectName: "cardGround"
            anchors.fill: parent
            color: "black"
        }

        ThemePattern {
            objectName: "cardScanLines"
            anchors.fill: parent
            kind: ThemePattern.Bands
            rowSpacing: 3
            color: Qt.rgba(0, 0, 0, 0.12)
            endColor: "transparent"
        }

        HackerTerminalCardHeader {
            id: header
            anchors.left: parent.left
            anchors.right: parent.right
            content: card.content
            accent: card.accent
            titleGlow: card.look("titleGlow")
            onCopyRequested: card.copy()
        }

        HackerTerminalCardBody {
            anchors.top: header.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            clipRecord: card.clipRecord
            content: card.content
            textColor: card.textColor
        }

        // Centred on the outline the cut follows: only its inner half shows.
        ThemeShape {
            objectName: "cardFrame"
            anchors.fill: parent
            radius: card.cornerRadius
            strokeWidth: card.frameWidth
            strokeColor: card.frameColor
        }
    }
}
