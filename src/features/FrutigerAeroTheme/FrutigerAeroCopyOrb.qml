import QtQuick
import QtQuick.Templates as T
import Quellbox

// The card's copy button: a 22-point glossy orb, white to the accent at 0.5 with the blue copy
// glyph, or leaf green with a white checkmark while the clip is marked copied; a white
// highlight ellipse (14 × 8, faint under the checkmark) sits 5 above its centre and a faint
// shadow below it. Never focusable; the pointing hand shows over it.
T.AbstractButton {
    id: orb

    required property FrutigerAeroPalette colors
    property color accent: colors.skyBlue
    property bool copied: false

    objectName: "cardCopyButton"
    focusPolicy: Qt.NoFocus
    implicitWidth: 22
    implicitHeight: 22

    background: Item {
        ThemeShadow {
            anchors.fill: parent
            radius: width / 2
            blurRadius: 2
            offsetY: 1
            color: Qt.rgba(0, 0, 0, 0.2)
        }

        ThemeShape {
            objectName: "cardCopyOrb"
            anchors.fill: parent
            shape: ThemeShape.Ellipse
            fillGradient: ThemeGradient {
                start: Qt.point(0, 0)
                end: Qt.point(1, 1)
                colors: orb.copied ? [ThemeMix.withAlpha(orb.colors.leafGreen, 0.9), ThemeMix.withAlpha(orb.colors.leafGreen, 0.6)]
                                   : [Qt.rgba(1, 1, 1, 0.9), ThemeMix.withAlpha(orb.accent, 0.5)]
            }
        }

        ThemeShape {
            objectName: "cardCopyHighlight"
            x: (parent.width - width) / 2
            y: (parent.height - height) / 2 - 5
            width: 14
            height: 8
            shape: ThemeShape.Ellipse
            // The white checkmark of a copy lies across it: faint then, so that the mark shows
            // whole rather than white on white.
            fillColor: Qt.rgba(1, 1, 1, orb.copied ? 0.15 : 0.55)
        }
    }

    contentItem: SystemSymbolIcon {
        objectName: "cardCopySymbol"
        symbol: orb.copied ? "checkmark" : "doc.on.doc.fill"
        color: orb.copied ? "white" : orb.colors.deepBlue
        pointSize: 9
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
