import QtQuick
import Quellbox

// The Coquette panel: a night-cherry plate rounded by 16, shaded darker at the top and the sides
// and tinted mauve towards the bottom, with a blurred cherry glow above the top centre and a
// lattice of small mauve diamonds; the bar and the strip lie on it, outside the plate's cut (the
// strip keeps its cards out of the rounded corners). A rose outline straddles the edge, a mauve
// hairline runs 3 inside it, and a soft cherry shadow falls below (mostly past the panel, where
// the window ends). Without a compositor the window cannot show rounded corners, so the plate is
// square.
ThemeRoundedContainer {
    id: container

    readonly property CoquettePalette colors: CoquettePalette {}

    // A linear gradient over the whole plate, from `start` to `end` (fractions of its box).
    component Shading: ThemeShape {
        property alias start: gradient.start
        property alias end: gradient.end
        property alias colors: gradient.colors

        anchors.fill: parent
        fillGradient: ThemeGradient {
            id: gradient
        }
    }

    compositedRadius: 16

    shadow.visible: true
    shadow.color: ThemeMix.withAlpha(container.colors.cherryDark, 0.55)
    shadow.blurRadius: 22
    shadow.offsetY: 10

    background.objectName: "containerPlate"

    // Both strokes lie over the plate and its content, uncut by its shape.
    rim.objectName: "containerOutline"
    rim.strokeColor: ThemeMix.withAlpha(container.colors.roseDeep, 0.85)
    rim.strokeWidth: 1.5

    foreground: ThemeShape {
        objectName: "containerInnerBorder"
        anchors.fill: parent
        radius: container.cornerRadius
        inset: 3
        strokeColor: ThemeMix.withAlpha(container.colors.dustyMauve, 0.25)
        strokeWidth: 0.5
    }

    Rectangle {
        anchors.fill: parent
        color: container.colors.nightBase
    }

    Shading {
        objectName: "containerTopShading"
        start: Qt.point(0.5, 0)
        end: Qt.point(0.5, 0.45)
        colors: [ThemeMix.withAlpha(container.colors.cherryDark, 0.8),
                 ThemeMix.withAlpha(container.colors.cherryDark, 0.3),
                 ThemeMix.withAlpha(container.colors.cherryDark, 0)]
    }

    Shading {
        objectName: "containerBottomTint"
        start: Qt.point(0.5, 0.6)
        end: Qt.point(0.5, 1)
        colors: [ThemeMix.withAlpha(container.colors.dustyMauve, 0),
                 ThemeMix.withAlpha(container.colors.dustyMauve, 0.22)]
    }

    Shading {
        objectName: "containerLeftShading"
        start: Qt.point(0, 0.5)
        end: Qt.point(0.18, 0.5)
        colors: [ThemeMix.withAlpha(container.colors.cherryDark, 0.5),
                 ThemeMix.withAlpha(container.colors.cherryDark, 0)]
    }

    Shading {
        objectName: "containerRightShading"
        start: Qt.point(0.82, 0.5)
        end: Qt.point(1, 0.5)
        colors: [ThemeMix.withAlpha(container.colors.cherryDark, 0),
                 ThemeMix.withAlpha(container.colors.cherryDark, 0.5)]
    }

    ThemeBlurredDisc {
        objectName: "containerGlow"
        x: container.width * 0.5 - 150
        y: -100
        width: 300
        height: 300
        color: ThemeMix.withAlpha(container.colors.cherryMid, 0.35)
        blurRadius: 80
    }

    ThemePattern {
        objectName: "containerLattice"
        anchors.fill: parent
        kind: ThemePattern.Lattice
        rowSpacing: 14
        columnSpacing: 28.2
        rowShift: 20
        overrun: 20
        markWidth: 8
        markHeight: 10
        color: ThemeMix.withAlpha(container.colors.dustyMauve, 0.16)
    }
}
