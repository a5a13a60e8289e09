import QtQuick
import Quellbox

// The Hacker Terminal panel: a black screen cut to a radius-8 outline, lit by a faint green glow
// rising from the middle of its foot, ruled by dark scan-line bands every 3 points and a fine
// green raster of vertical lines every 4; the bar and the strip lie over it, uncut. A green rim
// straddles the edge and a green halo falls round the panel (mostly past it, where the window
// ends). Without a compositor the window cannot show rounded corners or a halo, so the panel is
// square and casts none.
ThemeRoundedContainer {
    id: container

    readonly property color green: Qt.rgba(0, 1, 0.25, 1)

    function greenAt(alpha: real): color {
        return ThemeMix.withAlpha(green, alpha)
    }

    compositedRadius: 8

    shadow.blurRadius: 20
    shadow.color: container.greenAt(0.25)

    background.objectName: "containerScreen"

    rim.strokeWidth: 1.5
    rim.strokeColor: container.greenAt(0.5)

    Rectangle {
        objectName: "containerGround"
        anchors.fill: parent
        color: "black"
    }

    ThemeShape {
        objectName: "containerGlow"
        anchors.fill: parent
        fillGradient: ThemeGradient {
            type: ThemeGradient.Radial
            center: Qt.point(0.5, 1)
            startRadius: 0
            endRadius: 0.6 * container.width
            colors: [container.greenAt(0.08), container.greenAt(0)]
        }
    }

    ThemePattern {
        objectName: "containerScanLines"
        anchors.fill: parent
        kind: ThemePattern.Bands
        rowSpacing: 3
        color: Qt.rgba(0, 0, 0, 0.18)
        endColor: "transparent"
    }

    ThemePattern {
        objectName: "containerRaster"
        anchors.fill: parent
        kind: ThemePattern.Lines
        columnSpacing: 4
        rowSpacing: 0
        lineWidth: 0.5
        color: container.greenAt(0.025)
    }
}
