import QtQuick
import Quellbox

// The Cyberpunk panel: a near-black plate (black at 0.85) under a faint cyan 40-point grid and
// fine scan bands 3 high, cut to an octagon by CyberpunkWindowShape and outlined in cyan at 0.8,
// 2 points wide, centred on the cut, so half the line falls outside the plate. The bar and the
// strip lie on the plate, outside its cut, under the outline. No shadow. Without a compositor
// the window cannot show cut corners, so the plate is square and opaque black.
ThemeContainer {
    id: container

    readonly property CyberpunkPalette colors: CyberpunkPalette {}
    readonly property bool translucent: WindowEffects.compositing
    readonly property real chamfer: translucent ? 20 : 0

    contentItem: contentArea

    ThemeClip {
        objectName: "containerPlate"
        anchors.fill: parent
        shape: ThemeShape.Octagon
        chamfer: container.chamfer

        Rectangle {
            objectName: "containerBackdrop"
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, container.translucent ? 0.85 : 1)
        }

        ThemePattern {
            objectName: "containerGrid"
            anchors.fill: parent
            kind: ThemePattern.Lines
            columnSpacing: 40
            rowSpacing: 40
            lineWidth: 1
            color: ThemeMix.withAlpha(container.colors.neonCyan, 0.05)
        }

        ThemePattern {
            objectName: "containerBands"
            anchors.fill: parent
            kind: ThemePattern.Bands
            rowSpacing: 3
            color: Qt.rgba(0, 0, 0, 0)
            endColor: Qt.rgba(0, 0, 0, 0.15)
        }
    }

    Item {
        id: contentArea
        objectName: "containerContent"
        anchors.fill: parent
    }

    CyberpunkWindowShape {
        objectName: "containerOutline"
        anchors.fill: parent
        chamfer: container.chamfer
        strokeColor: ThemeMix.withAlpha(container.colors.neonCyan, 0.8)
        strokeWidth: 2
    }
}
