import QtQuick
import Quellbox

// The Coquette card: a dark cherry tile rounded by 12 with a darker header band (source mark,
// italic name, heart copy capsule), a lace rule with its glyph, the clip's italic text, picture
// or files over a fade, the size badge, and a ribbon glyph picked from the clip in the corner.
// Selected it blushes (a lighter gradient, a glow at the top, a rose border) and it grows and
// casts a deeper rose shadow; under the pointer it lightens a little. It only draws.
ThemeClipCard {
    id: card

    readonly property CoquettePalette colors: CoquettePalette {}

    // The looks of the three states, idle → pointer over the card → selected (selected wins).
    component CardLook: QtObject {
        property color top
        property color bottom
        property color border
        property real borderWidth
        property color name
        property real ribbonOpacity
        property real shadowOpacity
        property real shadowRadius
        property real shadowY
        property real scale
    }
    idleLook: CardLook {
        top: ThemeMix.withAlpha(card.colors.cherryDark, 0.55); bottom: ThemeMix.withAlpha(card.colors.nightBase, 0.9)
        border: ThemeMix.withAlpha(card.colors.dustyMauve, 0.5); borderWidth: 1; name: card.colors.mauveText
        ribbonOpacity: 0.3; shadowOpacity: 0.14; shadowRadius: 5; shadowY: 2; scale: 1.0
    }
    hoverLook: CardLook {
        top: ThemeMix.withAlpha(card.colors.cherryDark, 0.8); bottom: ThemeMix.withAlpha(card.colors.nightBase, 0.95)
        border: ThemeMix.withAlpha(card.colors.dustyMauve, 0.5); borderWidth: 1; name: card.colors.mauveText
        ribbonOpacity: 0.3; shadowOpacity: 0.28; shadowRadius: 5; shadowY: 2; scale: 1.02
    }
    selectedLook: CardLook {
        top: ThemeMix.withAlpha(card.colors.cherryMid, 0.85); bottom: ThemeMix.withAlpha(card.colors.cherryDark, 0.95)
        border: card.colors.roseDeep; borderWidth: 2; name: card.colors.blushLight
        ribbonOpacity: 0.55; shadowOpacity: 0.55; shadowRadius: 14; shadowY: 5; scale: 1.04
    }
    readonly property var ribbons: ["🎀", "♡", "✦", "❧", "✿"]

    readonly property color backgroundTop: look("top")
    readonly property color backgroundBottom: look("bottom")
    readonly property color borderColor: look("border")
    readonly property real borderWidth: Math.max(0, look("borderWidth"))
    readonly property color nameColor: look("name")
    readonly property real ribbonOpacity: Math.max(0, look("ribbonOpacity"))
    readonly property real glowOpacity: Math.max(0, Math.min(1, motion.selection))
    // A binding follows properties, not calls: reading the uuid makes a new clip pick anew.
    readonly property string ribbon: {
        void card.content.uuid
        return ribbons[card.content.pick(ribbons.length)]
    }

    outline.radius: 12
    scale: look("scale")

    motion.selectionDuration: ThemeAnimation.springDuration(0.38, 0.78)
    motion.selectionCurve: ThemeAnimation.springCurve(0.38, 0.78)
    motion.hoverDuration: ThemeAnimation.springDuration(0.28, 0.85)
    motion.hoverCurve: ThemeAnimation.springCurve(0.28, 0.85)

    ThemeCardLookShadow {
        clipCard: card
        tone: card.colors.roseDeep
    }

    ThemeCardFace {
        clipCard: card

        ThemeShape {
            objectName: "cardBackground"
            anchors.fill: parent
            radius: 12
            fillGradient: ThemeGradient {
                start: Qt.point(0.5, 0)
                end: Qt.point(0.5, 1)
                colors: [card.backgroundTop, card.backgroundBottom]
            }
        }

        ThemeShape {
            objectName: "cardGlow"
            anchors.fill: parent
            radius: 12
            visible: card.glowOpacity > 0
            opacity: card.glowOpacity
            fillGradient: ThemeGradient {
                type: ThemeGradient.Radial
                center: Qt.point(0.5, 0)
                startRadius: 0
                endRadius: 80
                colors: [ThemeMix.withAlpha(card.colors.blushLight, 0.12), ThemeMix.withAlpha(card.colors.blushLight, 0)]
            }
        }

        // Centred on the outline; the clip leaves its inner half.
        ThemeShape {
            objectName: "cardBorder"
            anchors.fill: parent
            radius: 12
            strokeColor: card.borderColor
            strokeWidth: card.borderWidth
        }

        // The bow is a colour emoji, which ignores a text colour, so the glyph fades by its
        // opacity; the other four come from the symbol fonts and take the mauve.
        Text {
            objectName: "cardRibbon"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.rightMargin: 8
            anchors.bottomMargin: 6
            text: card.ribbon
            textFormat: Text.PlainText
            font: ThemeFonts.content("Inter", 22)
            color: card.colors.dustyMauve
            opacity: card.ribbonOpacity
        }

        Column {
            anchors.fill: parent

            CoquetteCardHeader {
                id: header
                width: parent.width
                colors: card.colors
                content: card.content
                nameColor: card.nameColor
                onCopyRequested: card.copy()
            }

            CoquetteLaceRule {
                id: lace
                width: parent.width
                colors: card.colors
            }

            CoquetteCardBody {
                width: parent.width
                height: parent.height - header.height - lace.height
                colors: card.colors
                clipRecord: card.clipRecord
                content: card.content
            }
        }
    }
}
