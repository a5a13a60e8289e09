import QtQuick
import Quellbox

// The Y2K Chrome card: a navy tile rounded by 12 in one accent colour the clip picks (violet,
// pink, blue, purple or teal), with its header (the source icon or an accent sparkle, the name in
// capitals, the "⬡" copy capsule) on an accent wash, a holographic divider, and the clip's text,
// picture or files over a navy fade with the size badge. Idle and under the pointer a faint
// accent border lines it; selected, a pink-violet-blue one twice as wide. Under the pointer and
// when selected a sheen of the accent lies over it, its accent shadow deepens and it grows. It
// only draws.
ThemeClipCard {
    id: card

    readonly property Y2KChromePalette colors: Y2KChromePalette {}

    // The looks of the three states, idle → pointer over the card → selected (selected wins).
    component CardLook: QtObject {
        property real shadow
        property real shadowRadius
        property real shadowY
        property real scale
    }
    idleLook: CardLook {
        shadow: 0.1; shadowRadius: 4; shadowY: 2; scale: 1.0
    }
    hoverLook: CardLook {
        shadow: 0.2; shadowRadius: 4; shadowY: 2; scale: 1.01
    }
    selectedLook: CardLook {
        shadow: 0.4; shadowRadius: 12; shadowY: 4; scale: 1.04
    }
    readonly property real cornerRadius: 12

    // The clip's one accent, for every part of the card. A binding follows properties, not
    // calls: reading the uuid makes a new clip pick anew.
    readonly property color accent: {
        void card.content.uuid
        return colors.accents[card.content.pick(colors.accents.length)]
    }

    readonly property real selection: Math.max(0, Math.min(1, motion.selection))
    // The selected border is twice as wide as the other; the two cross-fade as the card turns.
    readonly property real borderWidth: Math.max(0, ThemeMix.number(1, 2, motion.selection))
    readonly property real sheen: Math.max(0, Math.min(1, Math.max(motion.selection, motion.hover)))

    content.imageBadgeSuffix: " KB"
    content.textBadgeSuffix: " chars"

    outline.radius: card.cornerRadius
    scale: look("scale")

    motion.selectionDuration: ThemeAnimation.springDuration(0.35, 0.65)
    motion.selectionCurve: ThemeAnimation.springCurve(0.35, 0.65)
    motion.hoverDuration: 120

    // The whole tile casts it, and its plate is navy at 0.85: the shadow is as translucent.
    ThemeCardShadow {
        clipCard: card
        color: ThemeMix.withAlpha(card.accent, Math.max(0, card.look("shadow")) * 0.85)
        blurRadius: Math.max(0, card.look("shadowRadius"))
        offsetY: card.look("shadowY")
    }

    ThemeCardFace {
        clipCard: card

        ThemeShape {
            objectName: "cardPlate"
            anchors.fill: parent
            radius: card.cornerRadius
            fillColor: ThemeMix.withAlpha(card.colors.navyBase, 0.85)
        }

        ThemeShape {
            objectName: "cardSheen"
            anchors.fill: parent
            visible: card.sheen > 0
            opacity: card.sheen
            fillGradient: ThemeGradient {
                start: Qt.point(0, 0)
                end: Qt.point(1, 1)
                colors: [ThemeMix.withAlpha(card.accent, 0.1), ThemeMix.withAlpha(card.accent, 0),
                         ThemeMix.withAlpha(card.accent, 0.06)]
            }
        }

        Column {
            anchors.fill: parent

            Y2KChromeCardHeader {
                id: header
                width: parent.width
                colors: card.colors
                content: card.content
                accent: card.accent
                onCopyRequested: card.copy()
            }

            ThemeShape {
                id: divider
                objectName: "cardDivider"
                width: parent.width
                height: 1
                fillGradient: ThemeGradient {
                    start: Qt.point(0, 0.5)
                    end: Qt.point(1, 0.5)
                    colors: [ThemeMix.withAlpha(card.colors.holoPink, 0.7), ThemeMix.withAlpha(card.colors.violet, 0.7),
                             ThemeMix.withAlpha(card.colors.holoBlue, 0.7)]
                }
            }

            Y2KChromeCardBody {
                width: parent.width
                height: parent.height - header.height - divider.height
                colors: card.colors
                clipRecord: card.clipRecord
                content: card.content
                accent: card.accent
            }
        }

        // Over the header's tint and the content's ground, which would tint them: both borders are
        // centred on the edge, and the clip leaves their inner halves.
        ThemeShape {
            objectName: "cardBorder"
            anchors.fill: parent
            visible: card.selection < 1
            opacity: 1 - card.selection
            radius: card.cornerRadius
            strokeWidth: card.borderWidth
            strokeGradient: ThemeGradient {
                start: Qt.point(0, 0)
                end: Qt.point(1, 1)
                colors: [ThemeMix.withAlpha(card.accent, 0.35), ThemeMix.withAlpha(card.accent, 0.15)]
            }
        }

        ThemeShape {
            objectName: "cardSelectedBorder"
            anchors.fill: parent
            visible: card.selection > 0
            opacity: card.selection
            radius: card.cornerRadius
            strokeWidth: card.borderWidth
            strokeGradient: ThemeGradient {
                start: Qt.point(0, 0)
                end: Qt.point(1, 1)
                colors: [ThemeMix.withAlpha(card.colors.holoPink, 0.9), ThemeMix.withAlpha(card.colors.violet, 0.9),
                         ThemeMix.withAlpha(card.colors.holoBlue, 0.9)]
            }
        }
    }
}
