import QtQuick
import Quellbox

// The Pixel Art card: a grey tile under a 32-point title strip in the source's colour, 3-point
// black borders, corners cut into two-step stairs of 4, monospaced type, a stepped fade and a
// size badge. Under the pointer it casts a hard black stair shadow 4 right and 4 down;
// selected, it rises 2 up and left over a shadow 8 away and shows a 4-point band in its colour
// round its edge. Selection and hover run linearly over 50 ms. It only draws; the strip's cell
// gives it clicks, the menu and drag-out.
ThemeClipCard {
    id: card

    // The looks of the three states, idle → pointer over the card → selected (selected wins).
    component CardLook: QtObject {
        property real shadowOffset
        property real cardOffset
        property real band
    }
    idleLook: CardLook {
        shadowOffset: 0; cardOffset: 0; band: 0
    }
    hoverLook: CardLook {
        shadowOffset: 4; cardOffset: 0; band: 0
    }
    selectedLook: CardLook {
        shadowOffset: 8; cardOffset: -2; band: 1
    }

    readonly property real pixelSize: 4
    readonly property real selection: motion.selection
    readonly property real hover: motion.hover
    readonly property real shadowOffset: look("shadowOffset")
    readonly property real cardOffset: look("cardOffset")
    readonly property real bandOpacity: look("band")
    readonly property var stairs: PixelCornerShape.outline(width, height, pixelSize)

    content.imageBadgeSuffix: "KB"
    content.textBadgeSuffix: "CHR"

    outline.x: card.cardOffset
    outline.y: card.cardOffset
    outline.shape: ThemeShape.Polyline
    outline.points: card.stairs

    motion.selectionDuration: 50
    motion.selectionCurve: ThemeAnimation.linear
    motion.hoverDuration: 50
    motion.hoverCurve: ThemeAnimation.linear

    // A hard copy of the card's silhouette; at rest it lies hidden under the card.
    ThemeShape {
        objectName: "cardShadow"
        x: card.cardOffset + card.shadowOffset
        y: card.cardOffset + card.shadowOffset
        width: card.width
        height: card.height
        visible: card.shadowOffset > 0
        shape: ThemeShape.Polyline
        closed: true
        points: card.stairs
        fillColor: "black"
    }

    ThemeClip {
        objectName: "cardFace"
        x: card.cardOffset
        y: card.cardOffset
        width: card.width
        height: card.height
        shape: ThemeShape.Polyline
        points: card.stairs

        Rectangle {
            objectName: "cardBase"
            anchors.fill: parent
            color: Qt.rgba(0.9, 0.9, 0.9, 1)
        }

        PixelArtCardHeader {
            id: header
            anchors.left: parent.left
            anchors.right: parent.right
            content: card.content
            onCopyRequested: card.copy()
        }

        PixelArtCardBody {
            anchors.top: header.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            clipRecord: card.clipRecord
            content: card.content
        }

        // The outermost 4 points, over the strip and the box.
        Rectangle {
            objectName: "cardSelectionBand"
            anchors.fill: parent
            visible: opacity > 0
            opacity: card.bandOpacity
            color: "transparent"
            border.width: 4
            border.color: card.content.accentColor
        }
    }
}
