import QtQuick
import Quellbox

// The Liquid Glass card: a tile of glass with corners of 18. The thin material under a
// blue-to-pink tint that strengthens when the card is selected, a white sheen over its top
// quarter, the header (source icon, name, copy circle) above the clip's text, picture or files
// with the size badge, a four-colour rim that brightens and widens when selected, a soft shadow
// and a blue glow round the selected card. The glass is translucent, so the shadows show
// through it.
ThemeClipCard {
    id: card

    // The looks, unselected → selected; the pointer over the card changes only its scale.
    component CardLook: QtObject {
        property real tintTop
        property real tintMiddle
        property real rimTop
        property real rimBlue
        property real rimPink
        property real rimWidth
        property real glow
    }
    idleLook: CardLook {
        tintTop: 0.08; tintMiddle: 0.04; rimTop: 0.65; rimBlue: 0.3; rimPink: 0.18; rimWidth: 1; glow: 0
    }
    selectedLook: CardLook {
        tintTop: 0.22; tintMiddle: 0.14; rimTop: 0.95; rimBlue: 0.5; rimPink: 0.4; rimWidth: 1.5; glow: 0.35
    }

    readonly property real cornerRadius: 18

    function amount(name: string): real {
        return Math.max(0, look(name))
    }

    readonly property real rimWidth: amount("rimWidth")
    readonly property real glow: amount("glow")

    outline.radius: card.cornerRadius
    // Selection wins over hover.
    scale: 1 + 0.015 * motion.hover + (0.04 - 0.015 * motion.hover) * motion.selection

    motion.selectionDuration: ThemeAnimation.springDuration(0.4, 0.72)
    motion.selectionCurve: ThemeAnimation.springCurve(0.4, 0.72)
    motion.hoverDuration: 180

    ThemeCardShadow {
        clipCard: card
        blurRadius: 8
        offsetY: 4
        color: Qt.rgba(0, 0, 0, 0.08)
    }

    ThemeCardShadow {
        objectName: "cardGlow"
        clipCard: card
        visible: card.glow > 0
        blurRadius: 16
        color: Qt.rgba(0.5, 0.7, 1.0, card.glow)
    }

    ThemeMaterial {
        objectName: "cardPlate"
        anchors.fill: parent
        material: ThemeMaterial.Thin
        radius: card.cornerRadius
    }

    ThemeShape {
        objectName: "cardTint"
        anchors.fill: parent
        radius: card.cornerRadius
        fillGradient: ThemeGradient {
            start: Qt.point(0, 0)
            end: Qt.point(1, 1)
            // The same blue and pink, far darker in the dark scheme: the pale ones under the
            // white type left it at 3.4:1.
            readonly property real lightness: ColorScheme.effectiveDark ? 0.3 : 1
            colors: [Qt.rgba(0.78 * lightness, 0.88 * lightness, 1.0 * lightness, card.amount("tintTop")),
                Qt.rgba(1.0 * lightness, 0.8 * lightness, 0.95 * lightness, card.amount("tintMiddle")), Qt.rgba(1, 1, 1, 0)]
        }
    }

    ThemeShape {
        objectName: "cardSheen"
        anchors.fill: parent
        radius: card.cornerRadius
        fillGradient: ThemeGradient {
            start: Qt.point(0.5, 0)
            end: Qt.point(0.5, 0.28)
            // Dark in the dark scheme: a white sheen under the white name left it at 2.6:1.
            readonly property real shade: ColorScheme.effectiveDark ? 0 : 1
            colors: [Qt.rgba(shade, shade, shade, 0.3), Qt.rgba(1, 1, 1, 0)]
        }
    }

    LiquidGlassCardHeader {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        content: card.content
        onCopyRequested: card.copy()
    }

    LiquidGlassCardBody {
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clipRecord: card.clipRecord
        content: card.content
    }

    // Centred on the outline: half of it lies outside the card.
    ThemeShape {
        objectName: "cardRim"
        anchors.fill: parent
        radius: card.cornerRadius
        strokeWidth: card.rimWidth
        strokeGradient: LiquidGlassRimGradient {
            colors: [Qt.rgba(1, 1, 1, card.amount("rimTop")), Qt.rgba(0.7, 0.85, 1.0, card.amount("rimBlue")),
                Qt.rgba(1.0, 0.7, 0.9, card.amount("rimPink")), Qt.rgba(1, 1, 1, 0.08)]
        }
    }
}
