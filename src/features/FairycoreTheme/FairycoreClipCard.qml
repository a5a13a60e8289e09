import QtQuick
import Quellbox

// The Fairycore card: a small night-forest panel rounded by 14, a soft glow in its top-trailing
// corner, a gradient outline, two tiny "✦" sparkles whose places the clip picks, a header band
// (the source icon or the clip's emoji motif, the name, the "✦" copy capsule), a dotted rule,
// the clip's text, picture or files over a fade, and the capsule badge. Selected it turns a
// deeper forest with an amber glow, outline and shadow and grows; under the pointer it lightens
// a little. It only draws.
ThemeClipCard {
    id: card

    readonly property FairycorePalette colors: FairycorePalette {}

    // The looks of the three states, idle → pointer over the card → selected (selected wins).
    component CardLook: QtObject {
        property color fill
        property color glow
        property color outlineStart
        property color outlineEnd
        property real outlineWidth
        property color sparkle
        property color name
        property color badge
        property color shadow
        property real shadowRadius
        property real shadowY
        property real scale
    }
    idleLook: CardLook {
        fill: card.colors.cardBase; glow: ThemeMix.withAlpha(card.colors.moonBlue, 0.08)
        outlineStart: ThemeMix.withAlpha(card.colors.sage, 0.5); outlineEnd: ThemeMix.withAlpha(card.colors.heather, 0.35)
        outlineWidth: 1.5; sparkle: ThemeMix.withAlpha(card.colors.rosewater, 0.35)
        name: ThemeMix.withAlpha(card.colors.rosewater, 0.8); badge: ThemeMix.withAlpha(card.colors.heatherText, 0.85)
        shadow: ThemeMix.withAlpha(card.colors.midnightForest, 0.25); shadowRadius: 5; shadowY: 2; scale: 1.0
    }
    hoverLook: CardLook {
        fill: card.colors.cardHover; glow: ThemeMix.withAlpha(card.colors.moonBlue, 0.08)
        outlineStart: ThemeMix.withAlpha(card.colors.sage, 0.5); outlineEnd: ThemeMix.withAlpha(card.colors.heather, 0.35)
        outlineWidth: 1.5; sparkle: ThemeMix.withAlpha(card.colors.rosewater, 0.35)
        name: ThemeMix.withAlpha(card.colors.rosewater, 0.8); badge: ThemeMix.withAlpha(card.colors.heatherText, 0.85)
        shadow: ThemeMix.withAlpha(card.colors.midnightForest, 0.5); shadowRadius: 5; shadowY: 2; scale: 1.02
    }
    selectedLook: CardLook {
        fill: card.colors.forestDeep; glow: ThemeMix.withAlpha(card.colors.amber, 0.18)
        outlineStart: ThemeMix.withAlpha(card.colors.amber, 0.9); outlineEnd: ThemeMix.withAlpha(card.colors.sage, 0.6)
        outlineWidth: 2; sparkle: ThemeMix.withAlpha(card.colors.amber, 0.6)
        name: card.colors.amberText; badge: card.colors.amberText
        shadow: ThemeMix.withAlpha(card.colors.amber, 0.4); shadowRadius: 14; shadowY: 6; scale: 1.04
    }
    readonly property var motifs: ["🍄", "🌿", "🦋", "🌙", "✨", "🌸"]
    readonly property real cornerRadius: 14

    readonly property color fillColor: look("fill")
    readonly property color glowColor: look("glow")
    readonly property color outlineStart: look("outlineStart")
    readonly property color outlineEnd: look("outlineEnd")
    readonly property real outlineWidth: Math.max(0, look("outlineWidth"))
    readonly property color sparkleColor: look("sparkle")
    // A binding follows properties, not calls: reading the uuid makes a new clip pick anew.
    readonly property string motif: {
        void card.content.uuid
        return motifs[card.content.pick(motifs.length)]
    }
    readonly property var sparkles: FairycoreSparkles.positionsFor(card.content.uuid)

    content.imageBadgeSuffix: " KB"
    content.textBadgeSuffix: " chars"

    outline.radius: card.cornerRadius
    scale: look("scale")

    motion.selectionDuration: ThemeAnimation.springDuration(0.42, 0.78)
    motion.selectionCurve: ThemeAnimation.springCurve(0.42, 0.78)
    motion.hoverDuration: ThemeAnimation.springDuration(0.32, 0.85)
    motion.hoverCurve: ThemeAnimation.springCurve(0.32, 0.85)

    ThemeCardShadow {
        clipCard: card
        color: card.look("shadow")
        blurRadius: Math.max(0, card.look("shadowRadius"))
        offsetY: card.look("shadowY")
    }

    // Where sparkle i's glyph (of `size`) is centred: its point moved by the card's centre's
    // offset from (110, 99), then stepped aside from the name and the clip's texts, so it never
    // stands behind a letter.
    function sparkleCentre(i: int, size: size): point {
        const wanted = Qt.point(width / 2 + sparkles[i].x - 110, height / 2 + sparkles[i].y - 99)
        const boxes = [header.nameBox]
        for (const box of body.textBoxes)
            boxes.push(Qt.rect(body.x + box.x, body.y + box.y, box.width, box.height))
        return FairycoreSparkles.clearOf(wanted, size, boxes)
    }

    component Sparkle: Text {
        property point centre
        // The star is about as tall as it is wide; the line's height above and below it is
        // empty.
        readonly property size glyphSize: Qt.size(implicitWidth, implicitWidth)
        x: centre.x - width / 2
        y: centre.y - height / 2
        text: qsTr("✦")
        font.family: "Inter"
        font.pixelSize: 9
        font.weight: Font.Bold
    }

    ThemeCardFace {
        clipCard: card

        ThemeShape {
            objectName: "cardBase"
            anchors.fill: parent
            radius: card.cornerRadius
            fillColor: card.fillColor
        }

        ThemeShape {
            objectName: "cardGlow"
            anchors.fill: parent
            radius: card.cornerRadius
            fillGradient: ThemeGradient {
                type: ThemeGradient.Radial
                center: Qt.point(1, 0)
                startRadius: 0
                endRadius: 120
                colors: [card.glowColor, ThemeMix.withAlpha(card.glowColor, 0)]
            }
        }

        // Centred on the edge; the clip leaves its inner half.
        ThemeShape {
            objectName: "cardOutline"
            anchors.fill: parent
            radius: card.cornerRadius
            strokeWidth: card.outlineWidth
            strokeGradient: ThemeGradient {
                start: Qt.point(0, 0)
                end: Qt.point(1, 1)
                colors: [card.outlineStart, card.outlineEnd]
            }
        }

        Sparkle {
            objectName: "cardSparkle0"
            centre: card.sparkleCentre(0, glyphSize)
            color: card.sparkleColor
        }

        Sparkle {
            objectName: "cardSparkle1"
            centre: card.sparkleCentre(1, glyphSize)
            color: card.sparkleColor
        }

        Column {
            anchors.fill: parent

            FairycoreCardHeader {
                id: header
                width: parent.width
                colors: card.colors
                content: card.content
                motif: card.motif
                nameColor: card.look("name")
                onCopyRequested: card.copy()
            }

            FairycoreDottedRule {
                id: rule
                width: parent.width
                color: card.colors.sage
            }

            FairycoreCardBody {
                id: body
                width: parent.width
                height: parent.height - header.height - rule.height
                colors: card.colors
                clipRecord: card.clipRecord
                content: card.content
                fillColor: card.fillColor
                badgeColor: card.look("badge")
            }
        }
    }
}
