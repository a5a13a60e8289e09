import QtQuick
import Quellbox

// The Linear card: a flat, dark, neutral slab in the manner of an issue tracker. A slim header
// (type symbol or source icon, name, small copy button), a hairline divider, the clip's content
// fading out into the fill towards the bottom, and the size badge in the bottom-leading corner.
// The pointer brightens the fill and lifts the card a little; a violet-blue border and glow mark
// the selected card. Nothing but shapes reaches a corner, so nothing is masked.
ThemeClipCard {
    id: card

    readonly property color cardColor: Qt.rgba(0.12, 0.12, 0.13, 1)
    readonly property color hoverColor: Qt.rgba(0.15, 0.15, 0.16, 1)
    readonly property color accent: Qt.rgba(0.36, 0.40, 0.98, 1)

    // Each value follows its own state: the fill, the drop shadow's radius and offset follow the
    // pointer alone; border and glow the selection alone; the shadow's opacity and the lift
    // follow the pointer over a card that is not selected.
    component CardLook: QtObject {
        property color fill
        property color borderColor
        property real borderWidth
        property real glow
        property real shadowOpacity
        property real shadowRadius
        property real shadowY
        property real scale
    }
    readonly property CardLook idleLook: CardLook {
        fill: card.cardColor; borderColor: Qt.rgba(1, 1, 1, 0.08); borderWidth: 1; glow: 0
        shadowOpacity: 0.1; shadowRadius: 4; shadowY: 2; scale: 1
    }
    readonly property CardLook hoverLook: CardLook {
        fill: card.hoverColor; shadowOpacity: 0.3; shadowRadius: 8; shadowY: 4; scale: 1.01
    }
    readonly property CardLook selectedLook: CardLook {
        borderColor: card.accent; borderWidth: 1.5; glow: 0.3
    }

    readonly property real cornerRadius: 8
    readonly property real selection: motion.selection
    readonly property real hover: motion.hover
    // The lift and the darker shadow of a hovered card give way as it turns selected.
    readonly property real hoverUnselected: hover * (1 - Math.min(1, Math.max(0, selection)))

    readonly property color fill: ThemeMix.color(idleLook.fill, hoverLook.fill, hover)
    readonly property color borderColor: ThemeMix.color(idleLook.borderColor, selectedLook.borderColor, selection)
    readonly property real borderWidth: Math.max(0, ThemeMix.number(idleLook.borderWidth, selectedLook.borderWidth,
                                                                    selection))

    content.nameFallbackCase: ThemeClipCardContent.Capitalized
    content.characterLimit: 400
    content.imageBadgeSuffix: " KB"
    content.textBadgeSuffix: " chars"

    outline.radius: card.cornerRadius
    scale: ThemeMix.number(idleLook.scale, hoverLook.scale, hoverUnselected)

    motion.selectionDuration: ThemeAnimation.springDuration(0.25, 0.7)
    motion.selectionCurve: ThemeAnimation.springCurve(0.25, 0.7)

    ThemeCardShadow {
        clipCard: card
        blurRadius: ThemeMix.number(card.idleLook.shadowRadius, card.hoverLook.shadowRadius, card.hover)
        offsetY: ThemeMix.number(card.idleLook.shadowY, card.hoverLook.shadowY, card.hover)
        color: Qt.rgba(0, 0, 0, ThemeMix.number(card.idleLook.shadowOpacity, card.hoverLook.shadowOpacity,
                                                card.hoverUnselected))
    }

    ThemeCardShadow {
        objectName: "cardGlow"
        clipCard: card
        visible: card.selection > 0.001
        blurRadius: 8
        color: ThemeMix.withAlpha(card.accent, Math.max(0, ThemeMix.number(card.idleLook.glow, card.selectedLook.glow, card.selection)))
    }

    ThemeShape {
        objectName: "cardFill"
        anchors.fill: parent
        radius: card.cornerRadius
        fillColor: card.fill
    }

    LinearCardHeader {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        content: card.content
        onCopyRequested: card.copy()
    }

    LinearCardBody {
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clipRecord: card.clipRecord
        content: card.content
        fill: card.fill
        cornerRadius: card.cornerRadius
    }

    // Centred on the outline, over everything: half of it lies outside the card.
    ThemeShape {
        objectName: "cardBorder"
        anchors.fill: parent
        radius: card.cornerRadius
        strokeColor: card.borderColor
        strokeWidth: card.borderWidth
    }
}
