import QtQuick
import Quellbox

// The Skeuomorphic card: a sheet of ruled writing paper fading from cream to tan, under a
// leather band with the source's icon and name and an embossed "Copy" button, rounded by 6 over
// a soft shadow. The pointer grows it to 1.01 over 150 ms; selected it grows to 1.03, takes a
// gold line along its edge and a deeper shadow, on a spring (response 0.3, damping 0.65). It
// only draws; the strip's cell gives it clicks, the menu and drag-out.
ThemeClipCard {
    id: card

    // The looks of the three states, idle → pointer over the card → selected (selected wins).
    component CardLook: QtObject {
        property real shadowOpacity
        property real shadowRadius
        property real shadowY
        property real scale
        property real outline
    }
    idleLook: CardLook {
        shadowOpacity: 0.2; shadowRadius: 5; shadowY: 3; scale: 1.0; outline: 0
    }
    hoverLook: CardLook {
        shadowOpacity: 0.2; shadowRadius: 5; shadowY: 3; scale: 1.01; outline: 0
    }
    selectedLook: CardLook {
        shadowOpacity: 0.35; shadowRadius: 10; shadowY: 6; scale: 1.03; outline: 1
    }

    readonly property real cornerRadius: 6

    outline.radius: card.cornerRadius
    scale: look("scale")

    motion.selectionDuration: ThemeAnimation.springDuration(0.3, 0.65)
    motion.selectionCurve: ThemeAnimation.springCurve(0.3, 0.65)

    ThemeCardLookShadow {
        clipCard: card
    }

    // Sharp up to the selected card's size.
    ThemeCardFace {
        clipCard: card
        layerScale: 1.03

        ThemeShape {
            objectName: "cardPaper"
            anchors.fill: parent
            fillGradient: ThemeGradient {
                colors: [Qt.rgba(0.98, 0.96, 0.9, 1), Qt.rgba(0.94, 0.9, 0.82, 1)]
            }
        }

        SkeuomorphicCardHeader {
            id: header
            anchors.left: parent.left
            anchors.right: parent.right
            content: card.content
            onCopyRequested: card.copy()
        }

        SkeuomorphicCardPaper {
            objectName: "cardPaperArea"
            anchors.top: header.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            clipRecord: card.clipRecord
            content: card.content
        }

        // Centred on the edge, so the clip leaves its inner point.
        ThemeShape {
            objectName: "cardSelectionOutline"
            anchors.fill: parent
            visible: opacity > 0
            opacity: Math.max(0, Math.min(1, card.look("outline")))
            radius: card.cornerRadius
            strokeColor: Qt.rgba(0.7, 0.45, 0.1, 1)
            strokeWidth: 2
        }
    }
}
