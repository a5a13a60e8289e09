import QtQuick
import Quellbox

// The Skeuomorphic panel: a slab of brown leather rounded by 12, with a faint diagonal grain
// every 6 points, a soft sheen over its upper half and a dashed stitch (4 on, 4 off) 6 points
// in from each straight edge with corners of radius 8, under a dark 2-point outline centred on
// its edge, over a deep soft shadow. The outline's outer half and the shadow fall past the
// window; with a compositor the rounded corners let the desktop through. Without one the panel
// is square and opaque, and casts no shadow.
ThemeRoundedContainer {
    id: container

    compositedRadius: 12

    shadow.blurRadius: 12
    shadow.offsetY: 6
    shadow.color: Qt.rgba(0, 0, 0, 0.5)

    // Centred on the edge: its inner point lies over the leather and the content.
    rim.objectName: "containerOutline"
    rim.strokeColor: Qt.rgba(0.22, 0.14, 0.08, 1)
    rim.strokeWidth: 2

    ThemeShape {
        objectName: "containerLeather"
        anchors.fill: parent
        fillGradient: ThemeGradient {
            colors: [Qt.rgba(0.42, 0.28, 0.18, 1), Qt.rgba(0.32, 0.2, 0.12, 1)]
        }
    }

    ThemePattern {
        objectName: "containerGrain"
        anchors.fill: parent
        kind: ThemePattern.Hatch
        columnSpacing: 6
        lineWidth: 1.5
        color: Qt.rgba(0, 0, 0, 0.04)
    }

    ThemeShape {
        objectName: "containerSheen"
        anchors.fill: parent
        fillGradient: ThemeGradient {
            end: Qt.point(0.5, 0.5)
            colors: [Qt.rgba(1, 1, 1, 0.08), Qt.rgba(1, 1, 1, 0)]
        }
    }

    // Placed by margins: an inset outline would shrink its radius with it.
    ThemeShape {
        objectName: "containerStitch"
        anchors.fill: parent
        anchors.margins: 6
        radius: 8
        strokeColor: Qt.rgba(0.55, 0.38, 0.22, 0.6)
        strokeWidth: 1.5
        dashPattern: [4, 4]
    }
}
