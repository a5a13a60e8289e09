import QtQuick
import Quellbox

// The Wabi-sabi card: a quiet sheet of warm paper, barely rounded (3), shaded from a lighter
// tone at the top left to a deeper one at the bottom right, under a faint ink edge that turns
// rust when the card is selected. A 30-high header (the source icon or a single ink stroke, the
// serif name, the "写" copy button) sits over a hairline rule that starts 8 in and runs off the
// right edge; below it the clip's light serif text, picture or files, a paper fade and the size
// badge. Selected, the card casts a deeper shadow and grows to 1.02; under the pointer to 1.005.
ThemeClipCard {
    id: card

    readonly property WabiSabiPalette colors: WabiSabiPalette {}

    // The looks of the three states, idle → pointer over the card → selected (selected wins).
    component CardLook: QtObject {
        property color edge
        property real edgeWidth
        property real shadowOpacity
        property real shadowRadius
        property real scale
    }
    idleLook: CardLook {
        edge: ThemeMix.withAlpha(card.colors.inkLight, 0.3); edgeWidth: 0.75
        shadowOpacity: 0.08; shadowRadius: 4; scale: 1.0
    }
    hoverLook: CardLook {
        edge: ThemeMix.withAlpha(card.colors.inkLight, 0.3); edgeWidth: 0.75
        shadowOpacity: 0.08; shadowRadius: 4; scale: 1.005
    }
    selectedLook: CardLook {
        edge: ThemeMix.withAlpha(card.colors.rustAccent, 0.7); edgeWidth: 1.5
        shadowOpacity: 0.18; shadowRadius: 8; scale: 1.02
    }
    readonly property real cornerRadius: 3

    readonly property color edgeColor: look("edge")
    readonly property real edgeWidth: Math.max(0, look("edgeWidth"))
    readonly property real shadowOpacity: Math.max(0, look("shadowOpacity"))
    readonly property real shadowRadius: Math.max(0, look("shadowRadius"))

    outline.radius: card.cornerRadius
    scale: look("scale")
    content.textBadgeSuffix: " 字"
    content.imageBadgeSuffix: " KB"

    motion.selectionDuration: ThemeAnimation.springDuration(0.4, 0.75)
    motion.selectionCurve: ThemeAnimation.springCurve(0.4, 0.75)
    motion.hoverDuration: 200

    ThemeCardShadow {
        clipCard: card
        blurRadius: card.shadowRadius
        offsetX: 1
        offsetY: 2
        color: Qt.rgba(0, 0, 0, card.shadowOpacity)
    }

    // Sharp up to the selected card's size.
    ThemeCardFace {
        objectName: "cardSheet"
        clipCard: card
        layerScale: 1.02

        ThemeShape {
            objectName: "cardPaper"
            anchors.fill: parent
            radius: card.cornerRadius
            fillGradient: ThemeGradient {
                start: Qt.point(0, 0)
                end: Qt.point(1, 1)
                colors: [card.colors.cardPaperWarm, card.colors.paperDeep]
            }
        }

        WabiSabiCardHeader {
            id: header
            anchors.left: parent.left
            anchors.right: parent.right
            colors: card.colors
            content: card.content
            onCopyRequested: card.copy()
        }

        WabiSabiCardBody {
            anchors.top: header.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            colors: card.colors
            clipRecord: card.clipRecord
            content: card.content
        }

        // Centred on the outline; the clip leaves its inner half.
        ThemeShape {
            objectName: "cardEdge"
            anchors.fill: parent
            radius: card.cornerRadius
            strokeColor: card.edgeColor
            strokeWidth: card.edgeWidth
        }
    }
}
