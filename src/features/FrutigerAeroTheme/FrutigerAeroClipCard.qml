import QtQuick
import Quellbox

// The Frutiger Aero card: a glossy tile rounded by 12. A pale sky body (white at 0.95 down to
// ice blue) under a glassy blue header bar with its gloss, the source icon, the name and the
// round copy orb; the clip's text, picture or files over a bottom fade with the frosted size
// badge; a white-to-accent rim and a blue drop shadow. Selected, the accent turns from sky blue
// to aqua, the rim doubles, the shadow deepens and the card grows to 1.04, all on one spring;
// under the pointer an unselected card only grows to 1.01.
ThemeClipCard {
    id: card

    readonly property FrutigerAeroPalette colors: FrutigerAeroPalette {}

    // The looks of the three states, idle → pointer over the card → selected (selected wins).
    component CardLook: QtObject {
        property real rimWidth
        property real shadowOpacity
        property real shadowRadius
        property real shadowY
        property real scale
    }
    idleLook: CardLook {
        rimWidth: 1; shadowOpacity: 0.15; shadowRadius: 6; shadowY: 3; scale: 1.0
    }
    hoverLook: CardLook {
        rimWidth: 1; shadowOpacity: 0.15; shadowRadius: 6; shadowY: 3; scale: 1.01
    }
    selectedLook: CardLook {
        rimWidth: 2; shadowOpacity: 0.35; shadowRadius: 12; shadowY: 6; scale: 1.04
    }

    readonly property real cornerRadius: 12

    readonly property color accent: ThemeMix.color(colors.skyBlue, colors.aqua, motion.selection)
    readonly property real rimWidth: Math.max(0, look("rimWidth"))

    outline.radius: card.cornerRadius
    scale: look("scale")

    motion.selectionDuration: ThemeAnimation.springDuration(0.35, 0.65)
    motion.selectionCurve: ThemeAnimation.springCurve(0.35, 0.65)

    ThemeCardLookShadow {
        clipCard: card
        tone: card.colors.deepBlue
    }

    // Text, glyphs and the picture reach the rounded corners, so the face is cut to them; sharp
    // up to the selected card's size.
    ThemeCardFace {
        clipCard: card

        ThemeShape {
            objectName: "cardBackground"
            anchors.fill: parent
            fillGradient: ThemeGradient {
                start: Qt.point(0.5, 0)
                end: Qt.point(0.5, 1)
                colors: [Qt.rgba(1, 1, 1, 0.95), card.colors.iceBlue]
            }
        }

        Column {
            anchors.fill: parent

            FrutigerAeroCardHeader {
                id: header
                width: parent.width
                colors: card.colors
                content: card.content
                accent: card.accent
                onCopyRequested: card.copy()
            }

            FrutigerAeroCardBody {
                width: parent.width
                height: parent.height - header.height
                colors: card.colors
                clipRecord: card.clipRecord
                content: card.content
                accent: card.accent
            }
        }

        // Centred on the outline; the face's cut leaves its inner half.
        ThemeShape {
            objectName: "cardRim"
            anchors.fill: parent
            radius: card.cornerRadius
            strokeWidth: card.rimWidth
            strokeGradient: ThemeGradient {
                start: Qt.point(0, 0)
                end: Qt.point(1, 1)
                colors: [Qt.rgba(1, 1, 1, 0.9), ThemeMix.withAlpha(card.accent, 0.3)]
            }
        }
    }
}
