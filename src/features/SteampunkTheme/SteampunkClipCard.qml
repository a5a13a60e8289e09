import QtQuick
import Quellbox

// The Steampunk card: an aged ledger sheet 230 wide, rounded by 6. Warm paper under a faint ink
// hatch, a polished brass header band (source icon, serif name, round brass copy button) with a
// dark line at its foot, the clip's serif text, sepia picture or files fading into the paper at
// the bottom, the serif size badge in the lower-left corner, and a brass frame shading from dark
// at the top-left to light at the bottom-right. Selected, the frame doubles, the card grows by
// 2 % and casts a deeper shadow; under the pointer it grows by 1 % with a medium shadow.
ThemeClipCard {
    id: card

    readonly property SteampunkPalette colors: SteampunkPalette {}

    // The looks of the three states, idle → pointer over the card → selected (selected wins).
    component CardLook: QtObject {
        property real frameWidth
        property real shadowOpacity
        property real shadowRadius
        property real shadowY
        property real scale
    }
    idleLook: CardLook {
        frameWidth: 2; shadowOpacity: 0.2; shadowRadius: 4; shadowY: 2; scale: 1.0
    }
    hoverLook: CardLook {
        frameWidth: 2; shadowOpacity: 0.4; shadowRadius: 6; shadowY: 3; scale: 1.01
    }
    selectedLook: CardLook {
        frameWidth: 4; shadowOpacity: 0.6; shadowRadius: 8; shadowY: 4; scale: 1.02
    }
    readonly property real cornerRadius: 6
    readonly property real headerHeight: 36

    // The frame is centred on the outline and the card cut there: its inner half shows.
    readonly property real frameWidth: Math.max(0, look("frameWidth"))

    content.nameFallbackCase: ThemeClipCardContent.Capitalized
    content.textBadgePrefix: "L:"
    content.textBadgeSuffix: ""
    content.imageBadgeSuffix: " KB"

    outline.radius: card.cornerRadius
    scale: look("scale")

    ThemeCardLookShadow {
        clipCard: card
    }

    // The paper and its hatch reach the rounded corners; sharp up to the selected card's size.
    ThemeCardFace {
        objectName: "cardSheet"
        clipCard: card
        layerScale: 1.02

        Rectangle {
            objectName: "cardPaper"
            anchors.fill: parent
            color: card.colors.paper
        }

        ThemePattern {
            objectName: "cardHatch"
            anchors.fill: parent
            kind: ThemePattern.Hatch
            columnSpacing: 15
            lineWidth: 1
            color: ThemeMix.withAlpha(card.colors.ink, 0.03)
        }
    }

    SteampunkCardHeader {
        id: header
        objectName: "cardHeader"
        anchors.left: parent.left
        anchors.right: parent.right
        height: card.headerHeight
        radius: card.cornerRadius
        content: card.content
        onCopyRequested: card.copy()
    }

    SteampunkCardBody {
        objectName: "cardBody"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        radius: card.cornerRadius
        clipRecord: card.clipRecord
        content: card.content
    }

    ThemeShape {
        objectName: "cardFrame"
        anchors.fill: parent
        radius: card.cornerRadius
        strokeAlignment: ThemeShape.Inside
        strokeWidth: card.frameWidth / 2
        strokeGradient: ThemeGradient {
            start: Qt.point(0, 0)
            end: Qt.point(1, 1)
            colors: [card.colors.brassDark, card.colors.brassLight]
        }
    }
}
