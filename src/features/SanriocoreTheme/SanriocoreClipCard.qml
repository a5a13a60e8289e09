import QtQuick
import Quellbox

// The Sanriocore card: a pastel tile rounded by 18, its face a diagonal gradient under a rose
// outline, with a tinted header (source icon or a rose star, the name, the heart copy capsule),
// a strip of five small stars, the clip's text, picture or files over a pastel fade, the size
// badge, and an emoji motif picked from the clip in the top-right corner. Selected it turns rose
// and lavender, its outline full and wider, a rose glow in its top-left corner, the motif at
// full strength, and it grows and casts a deeper rose shadow; under the pointer it turns pink
// and grows a little. It only draws.
ThemeClipCard {
    id: card

    readonly property SanriocorePalette colors: SanriocorePalette {}

    // The looks of the three states, idle → pointer over the card → selected (selected wins).
    component CardLook: QtObject {
        property color faceStart
        property color faceEnd
        property color outline
        property real outlineWidth
        property real glow
        property real motifOpacity
        property color fade
        property real shadowOpacity
        property real shadowRadius
        property real shadowY
        property real scale
    }
    idleLook: CardLook {
        faceStart: Qt.rgba(1, 1, 1, 0.82); faceEnd: ThemeMix.withAlpha(card.colors.petalPink, 0.65)
        outline: ThemeMix.withAlpha(card.colors.roseAccent, 0.4); outlineWidth: 1.5; glow: 0; motifOpacity: 0.45
        fade: ThemeMix.withAlpha(card.colors.petalPink, 0.8)
        shadowOpacity: 0.1; shadowRadius: 5; shadowY: 2; scale: 1.0
    }
    hoverLook: CardLook {
        faceStart: ThemeMix.withAlpha(card.colors.petalPink, 0.9); faceEnd: ThemeMix.withAlpha(card.colors.lavender, 0.85)
        outline: ThemeMix.withAlpha(card.colors.roseAccent, 0.4); outlineWidth: 1.5; glow: 0; motifOpacity: 0.45
        fade: ThemeMix.withAlpha(card.colors.petalPink, 0.8)
        shadowOpacity: 0.2; shadowRadius: 5; shadowY: 2; scale: 1.02
    }
    selectedLook: CardLook {
        faceStart: ThemeMix.withAlpha(card.colors.roseAccent, 0.45); faceEnd: ThemeMix.withAlpha(card.colors.lavender, 0.7)
        outline: card.colors.roseAccent; outlineWidth: 2.5; glow: 1; motifOpacity: 1
        fade: ThemeMix.withAlpha(card.colors.lavender, 0.8)
        shadowOpacity: 0.4; shadowRadius: 14; shadowY: 5; scale: 1.04
    }
    // The star is U+2B50 alone: the colour emoji font draws it.
    readonly property var motifs: ["🌸", "⭐", "🎀", "✨", "🍭", "💖"]

    readonly property color faceStart: look("faceStart")
    readonly property color faceEnd: look("faceEnd")
    readonly property color outlineColor: look("outline")
    readonly property real outlineWidth: Math.max(0, look("outlineWidth"))
    readonly property real glowOpacity: Math.max(0, Math.min(1, look("glow")))
    readonly property real motifOpacity: Math.max(0, Math.min(1, look("motifOpacity")))
    readonly property color fadeColor: look("fade")
    // A binding follows properties, not calls: reading the uuid makes a new clip pick anew.
    readonly property string motif: {
        void card.content.uuid
        return motifs[card.content.pick(motifs.length)]
    }

    outline.radius: 18
    scale: look("scale")

    motion.selectionDuration: ThemeAnimation.springDuration(0.38, 0.72)
    motion.selectionCurve: ThemeAnimation.springCurve(0.38, 0.72)
    motion.hoverDuration: ThemeAnimation.springDuration(0.28, 0.8)
    motion.hoverCurve: ThemeAnimation.springCurve(0.28, 0.8)

    ThemeCardLookShadow {
        clipCard: card
        tone: card.colors.roseAccent
    }

    ThemeCardFace {
        clipCard: card

        ThemeShape {
            objectName: "cardBackground"
            anchors.fill: parent
            radius: 18
            fillGradient: ThemeGradient {
                start: Qt.point(0, 0)
                end: Qt.point(1, 1)
                colors: [card.faceStart, card.faceEnd]
            }
        }

        // Centred on the outline; the clip leaves its inner half.
        ThemeShape {
            objectName: "cardOutline"
            anchors.fill: parent
            radius: 18
            strokeColor: card.outlineColor
            strokeWidth: card.outlineWidth
        }

        ThemeShape {
            objectName: "cardGlow"
            anchors.fill: parent
            radius: 18
            visible: card.glowOpacity > 0
            opacity: card.glowOpacity
            fillGradient: ThemeGradient {
                type: ThemeGradient.Radial
                center: Qt.point(0, 0)
                startRadius: 0
                endRadius: 120
                colors: [ThemeMix.withAlpha(card.colors.roseAccent, 0.18), ThemeMix.withAlpha(card.colors.roseAccent, 0)]
            }
        }

        Text {
            id: motifGlyph
            objectName: "cardMotif"
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.rightMargin: 8
            anchors.topMargin: 6
            text: card.motif
            textFormat: Text.PlainText
            font: ThemeFonts.content("Inter", 20)
            color: card.colors.cardPlum
            opacity: card.motifOpacity
        }

        Column {
            anchors.fill: parent

            SanriocoreCardHeader {
                id: header
                width: parent.width
                // The copy button ends clear of the motif in the corner, 4 before it; whole
                // points, as the header's row lays its pieces at whole pixels.
                trailingInset: Math.max(12, Math.ceil(motifGlyph.anchors.rightMargin + motifGlyph.width + 4))
                colors: card.colors
                content: card.content
                onCopyRequested: card.copy()
            }

            SanriocoreStarStrip {
                id: stars
                objectName: "cardStars"
                width: parent.width
                colors: card.colors
            }

            SanriocoreCardBody {
                width: parent.width
                height: parent.height - header.height - stars.height
                colors: card.colors
                clipRecord: card.clipRecord
                content: card.content
                fadeColor: card.fadeColor
            }
        }
    }
}
