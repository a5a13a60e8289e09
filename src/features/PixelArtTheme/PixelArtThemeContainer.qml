import QtQuick
import Quellbox

// The Pixel Art panel: cream, dotted every 16 points in a diagonal checker of 2-point squares,
// its corners cut into two-step stairs of 4, under a 4-point black outline centred on its edge
// with a 2-point white line 4 points inside, over a hard black shadow at 0.4, 8 right and 8
// down. The outline's outer half and most of the shadow fall past the window; with a
// compositor the cut corners let the desktop through. Without one the panel is square and
// opaque, and casts no shadow.
ThemeContainer {
    id: container

    readonly property bool translucent: WindowEffects.compositing
    // The stair step; 0 squares the corners.
    readonly property real pixelSize: translucent ? 4 : 0

    contentItem: contentArea

    // The silhouette of the background with the outline's outer half, 8 points away.
    ThemeShape {
        objectName: "containerShadow"
        x: 8 - 2
        y: 8 - 2
        width: container.width + 4
        height: container.height + 4
        visible: container.translucent
        shape: ThemeShape.Polyline
        closed: true
        points: PixelCornerShape.outline(width, height, container.pixelSize)
        fillColor: Qt.rgba(0, 0, 0, 0.4)
    }

    ThemeClip {
        objectName: "containerBackground"
        anchors.fill: parent
        shape: ThemeShape.Polyline
        points: PixelCornerShape.outline(width, height, container.pixelSize)

        Rectangle {
            objectName: "containerFill"
            anchors.fill: parent
            color: Qt.rgba(0.95, 0.95, 0.9, 1)
        }

        ThemePattern {
            objectName: "containerDots"
            anchors.fill: parent
            kind: ThemePattern.Dots
            markWidth: 2
            columnSpacing: 16
            checker: true
            color: Qt.rgba(0.85, 0.85, 0.8, 1)
        }
    }

    Item {
        id: contentArea
        objectName: "containerContent"
        anchors.fill: parent
    }

    // Centred on the edge: its inner 2 points show.
    ThemeShape {
        objectName: "containerOutline"
        anchors.fill: parent
        shape: ThemeShape.Polyline
        closed: true
        points: PixelCornerShape.outline(width, height, container.pixelSize)
        strokeColor: "black"
        strokeWidth: 4
    }

    ThemeShape {
        objectName: "containerInnerLine"
        x: 4
        y: 4
        width: container.width - 8
        height: container.height - 8
        shape: ThemeShape.Polyline
        closed: true
        points: PixelCornerShape.outline(width, height, container.pixelSize)
        strokeColor: "white"
        strokeWidth: 2
    }
}
