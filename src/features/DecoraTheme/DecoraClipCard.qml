import QtQuick
import Quellbox

// The Decora card: a near-black tile rounded by 10, outlined, lettered and lit in one neon the
// clip picks from six, with a dark header (type tag, source icon and name, "CPY" button) over
// an accent rule, and the clip's text, picture or files over a faint dark zone with a fade and
// the size badge at the bottom. Selected, its outline thickens, an inner neon halo glows along
// its edge and it grows and casts a stronger neon shadow; under the pointer it grows a little.
// Everything but the shadow lies under the card's rounded clip. It only draws.
ThemeClipCard {
    id: card

    readonly property DecoraPalette colors: DecoraPalette {}

    // The looks of the three states, idle → pointer over the card → selected (selected wins).
    component CardLook: QtObject {
        property real outlineWidth
        property real halo
        property real shadowOpacity
        property real shadowRadius
        property real shadowY
        property real scale
    }
    idleLook: CardLook {
        outlineWidth: 1.5; halo: 0; shadowOpacity: 0.1; shadowRadius: 4; shadowY: 2; scale: 1.0
    }
    hoverLook: CardLook {
        outlineWidth: 1.5; halo: 0; shadowOpacity: 0.25; shadowRadius: 4; shadowY: 2; scale: 1.02
    }
    selectedLook: CardLook {
        outlineWidth: 2.5; halo: 0.5; shadowOpacity: 0.5; shadowRadius: 12; shadowY: 4; scale: 1.04
    }
    readonly property real cornerRadius: 10

    // The clip's neon, for every accent of the card. A binding follows properties, not calls:
    // reading the uuid makes a card given another clip pick anew.
    readonly property color accent: {
        void card.content.uuid
        return colors.cardNeons[card.content.pick(colors.cardNeons.length)]
    }
    readonly property real outlineWidth: Math.max(0, look("outlineWidth"))
    readonly property real haloOpacity: Math.max(0, Math.min(0.5, look("halo")))

    outline.radius: card.cornerRadius
    scale: look("scale")

    motion.selectionDuration: ThemeAnimation.springDuration(0.28, 0.6)
    motion.selectionCurve: ThemeAnimation.springCurve(0.28, 0.6)
    motion.hoverDuration: 100

    ThemeCardLookShadow {
        clipCard: card
        tone: card.accent
    }

    ThemeCardFace {
        clipCard: card

        // Centred on the edge: the clip leaves its inner half, 0.75 (selected 1.25) points.
        ThemeShape {
            objectName: "cardBase"
            anchors.fill: parent
            radius: card.cornerRadius
            fillColor: card.colors.cardBase
            strokeColor: card.accent
            strokeWidth: card.outlineWidth
        }

        // A 4-point ring along the edge blurred into an inner glow: the clip cuts its outer
        // half. The blur keeps its radius; the halo fades in and out by its opacity.
        Item {
            objectName: "cardHalo"
            anchors.fill: parent
            visible: card.haloOpacity > 0
            opacity: card.haloOpacity

            ThemeShape {
                objectName: "cardHaloBlur"
                anchors.fill: parent
                radius: card.cornerRadius
                strokeColor: card.accent
                strokeWidth: 4
                blur: 8
            }
        }

        DecoraCardHeader {
            id: header
            anchors.left: parent.left
            anchors.right: parent.right
            colors: card.colors
            content: card.content
            accent: card.accent
            onCopyRequested: card.copy()
        }

        DecoraCardBody {
            anchors.top: header.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            colors: card.colors
            clipRecord: card.clipRecord
            content: card.content
            accent: card.accent
        }
    }
}
