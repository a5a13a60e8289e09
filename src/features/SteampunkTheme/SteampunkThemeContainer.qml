import QtQuick
import Quellbox

// The Steampunk panel: dark leather under a warm brown wash, rounded by 12, framed by a brass
// band shading from light at the top-left to dark at the bottom-right, of which the 2 points
// inside the edge show, a thin dark groove 3 in from the edge, and a brass rivet in each corner,
// all drawn over the bar and the strip. It casts no shadow. With a compositor its rounded
// corners let the desktop through; without one the panel is square and opaque.
ThemeRoundedContainer {
    id: container

    readonly property SteampunkPalette colors: SteampunkPalette {}
    // The groove follows the band's curve 3 points further in.
    readonly property real grooveRadius: translucent ? 10 : 0

    compositedRadius: 12

    shadow.visible: false

    // A 4-point band centred on the panel's edge, whose outer half falls past the panel: only
    // the inner 2 points are drawn.
    rim.objectName: "containerBand"
    rim.strokeAlignment: ThemeShape.Inside
    rim.strokeWidth: 2
    rim.strokeGradient: ThemeGradient {
        start: Qt.point(0, 0)
        end: Qt.point(1, 1)
        colors: [container.colors.bandLight, container.colors.bandDark]
    }

    foreground: [
        // Laid in by its anchors rather than ThemeShape.inset, which would shrink its radius too.
        ThemeShape {
            objectName: "containerGroove"
            anchors.fill: parent
            anchors.margins: 3
            radius: container.grooveRadius
            strokeWidth: 1
            strokeColor: Qt.rgba(0, 0, 0, 0.5)
        },

        SteampunkRivets {
            objectName: "containerRivets"
            anchors.fill: parent
        }
    ]

    Rectangle {
        objectName: "containerLeather"
        anchors.fill: parent
        color: container.colors.panelLeather
    }

    ThemeShape {
        objectName: "containerWash"
        anchors.fill: parent
        fillGradient: ThemeGradient {
            start: Qt.point(0, 0)
            end: Qt.point(1, 1)
            colors: [Qt.rgba(0.4, 0.3, 0.15, 0.4), Qt.rgba(0.2, 0.1, 0.05, 0.6)]
        }
    }
}
