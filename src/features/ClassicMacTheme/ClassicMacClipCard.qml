pragma ComponentBehavior: Bound

import QtQuick
import Quellbox

// The Classic Mac card: a small black-and-white document window 200 wide. A white sheet holds
// the title bar (source icon, name, copy button) and the clip below it; a selected card shows
// both 4 points in from its frame, at once (nothing here animates). The lowest 16 points of the
// content, and 4 below them, are cut out of everything the card drew, down to what lies behind
// it; the 1-point black frame and the size badge lie over the cut, whole. A gray shadow, radius
// 1, falls 1 right and 1 down from the card as cut.
ThemeClipCard {
    id: card

    // Where the title bar and the content sit inside the frame.
    readonly property real inset: card.isSelected ? 4 : 0
    readonly property rect contentArea: Qt.rect(inset, inset + titleBar.height, card.width - 2 * inset,
                                                card.height - 2 * inset - titleBar.height)
    // The cut: the content's lowest 16 points and the 4 below its edge.
    readonly property rect band: Qt.rect(contentArea.x, contentArea.y + contentArea.height - 16, contentArea.width, 20)
    // Around the card inside the layer that casts the shadow, so the shadow is not cut off.
    readonly property real shadowRoom: 3

    content.nameFallbackCase: ThemeClipCardContent.Capitalized
    content.imageBadgeSuffix: "KB"
    content.textBadgeSuffix: "CHR"

    ThemeDropShadow {
        id: shadowed
        objectName: "cardShadowed"
        x: -card.shadowRoom
        y: -card.shadowRoom
        width: card.width + 2 * card.shadowRoom
        height: card.height + 2 * card.shadowRoom
        shadowName: "cardShadow"
        radius: 1
        samples: 3
        horizontalOffset: 1
        verticalOffset: 1
        color: SystemColors.gray
        transparentBorder: false

        // What the card drew above the cut; the band spans the content's width and reaches past
        // the card's foot, so nothing of it shows below.
        Item {
            id: cut
            objectName: "cardCut"
            x: card.shadowRoom
            y: card.shadowRoom
            width: card.width
            height: card.band.y
            clip: true

            Rectangle {
                objectName: "cardSheet"
                width: card.width
                height: card.height
                color: "white"
            }

            ClassicMacCardTitleBar {
                id: titleBar
                objectName: "cardTitleBar"
                x: card.contentArea.x
                y: card.inset
                width: card.contentArea.width
                height: implicitHeight
                content: card.content
                isSelected: card.isSelected
                onCopyRequested: card.copy()
            }

            ClassicMacCardBody {
                objectName: "cardBody"
                x: card.contentArea.x
                y: card.contentArea.y
                width: card.contentArea.width
                height: card.contentArea.height
                clipRecord: card.clipRecord
                content: card.content
                isSelected: card.isSelected
                // The text's last line ends above the badge, clear of the cut.
                textBottomInset: 8 + badge.height + 4
                sizeBadge: badge
            }
        }

        // Beside the cut (a selected card's inset) the sheet shows down to the foot.
        Repeater {
            model: [Qt.rect(0, card.band.y, card.band.x, card.height - card.band.y),
                Qt.rect(card.band.x + card.band.width, card.band.y, card.width - card.band.x - card.band.width,
                        card.height - card.band.y)]

            Rectangle {
                required property rect modelData
                objectName: "cardSheetBesideCut"
                x: card.shadowRoom + modelData.x
                y: card.shadowRoom + modelData.y
                width: modelData.width
                height: modelData.height
                visible: width > 0 && height > 0
                color: "white"
            }
        }

        // The frame over everything the card drew and past the cut: a Classic Mac window always
        // shows its whole outline, however its content is inset or cut.
        Rectangle {
            objectName: "cardFrame"
            x: card.shadowRoom
            y: card.shadowRoom
            width: card.width
            height: card.height
            color: "transparent"
            border.width: 1
            border.color: "black"
        }

        ClassicMacLabelBox {
            id: badge
            objectName: "cardBadge"
            x: card.shadowRoom + card.contentArea.x + 8
            y: card.shadowRoom + card.contentArea.y + card.contentArea.height - 8 - height
            text: card.content.badgeText
        }
    }
}
