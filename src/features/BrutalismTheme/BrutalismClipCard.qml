import QtQuick
import Quellbox

// The Brutalism card: a flat cream sheet under a header band in the source's colour, black
// type in Inter Black, a hard square border and a hard offset shadow that never blurs. It only
// draws; the strip's cell gives it clicks, the menu and drag-out.
ThemeClipCard {
    id: card

    readonly property BrutalismPalette colors: BrutalismPalette {}
    readonly property color cardColor: card.content.accentColor

    // The looks of the two states; selection runs linearly between them over 80 ms.
    component CardLook: QtObject {
        property real borderWidth
        property color borderColor
        property color shadowColor
        property real shadowOffset
    }
    idleLook: CardLook {
        borderWidth: 2; borderColor: card.colors.inkBlack
        shadowColor: ThemeMix.withAlpha(card.colors.inkBlack, 0.85); shadowOffset: 4
    }
    selectedLook: CardLook {
        borderWidth: 3; borderColor: card.cardColor
        shadowColor: ThemeMix.withAlpha(card.cardColor, 0.9); shadowOffset: 5
    }

    readonly property real selection: motion.selection
    readonly property real borderWidth: look("borderWidth")
    readonly property color borderColor: look("borderColor")
    readonly property color shadowColor: look("shadowColor")
    readonly property real shadowOffset: look("shadowOffset")

    content.imageBadgeSuffix: " KB"
    content.textBadgeSuffix: " CHARS"

    motion.selectionDuration: 80
    motion.selectionCurve: ThemeAnimation.linear

    // Outside the sheet's clip, so it shows beside and below the card.
    Rectangle {
        objectName: "cardShadow"
        x: card.shadowOffset
        y: card.shadowOffset
        width: card.width
        height: card.height
        color: card.shadowColor
    }

    Item {
        id: sheet
        objectName: "cardSheet"
        anchors.fill: parent
        // Cuts the outer half of the border, so 1 point (1.5 selected) shows inside the edge.
        clip: true

        Rectangle {
            objectName: "cardPaper"
            anchors.fill: parent
            color: card.colors.cream
        }

        BrutalismCardHeader {
            id: header
            anchors.left: parent.left
            anchors.right: parent.right
            content: card.content
            onCopyRequested: card.copy()
        }

        BrutalismCardBody {
            anchors.top: header.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            clipRecord: card.clipRecord
            content: card.content
        }

        ThemeShape {
            objectName: "cardBorder"
            anchors.fill: parent
            strokeWidth: card.borderWidth
            strokeColor: card.borderColor
        }
    }
}
