import QtQuick
import Quellbox

// The Brutalism panel: the content framed to the height the theme metrics add up to, on cream
// paper ruled every 48 points in black at 0.06, cut square, under a 3-point black border
// centred on its edge, over a hard black shadow 5 right and 5 down. The panel is exactly the
// container, so the border's outer half and the shadow fall past the window and are not seen.
ThemeContainer {
    id: container

    readonly property BrutalismPalette colors: BrutalismPalette {}

    contentItem: contentArea

    Rectangle {
        objectName: "containerShadow"
        x: 5
        y: 5
        width: container.width
        height: container.height
        color: ThemeMix.withAlpha(container.colors.inkBlack, 0.9)
    }

    Item {
        objectName: "containerSheet"
        anchors.fill: parent
        clip: true

        Rectangle {
            objectName: "containerPaper"
            anchors.fill: parent
            color: container.colors.cream
        }

        ThemePattern {
            objectName: "containerGrid"
            anchors.fill: parent
            kind: ThemePattern.Lines
            columnSpacing: 48
            rowSpacing: 48
            lineWidth: 1
            color: ThemeMix.withAlpha(container.colors.inkBlack, 0.06)
        }

        Item {
            id: contentArea
            objectName: "containerContent"
            anchors.fill: parent
        }
    }

    ThemeShape {
        objectName: "containerBorder"
        anchors.fill: parent
        strokeWidth: 3
        strokeColor: container.colors.inkBlack
    }
}
