import QtQuick
import Quellbox

// The Y2K Chrome panel: deep navy washed with a diagonal holographic tint (pink, violet, blue,
// a touch of lime), a faint violet grid every 32, a violet glow about (40, 40) and a pink one
// about (260, 120), rounded by 16; the bar and the strip lie on it, outside its cut. A
// pink-violet-blue ring straddles the edge and a violet shadow falls below (mostly past the
// panel, where the window ends). Without a compositor the window cannot show rounded corners,
// so the panel is square.
ThemeRoundedContainer {
    id: container

    readonly property Y2KChromePalette colors: Y2KChromePalette {}

    compositedRadius: 16

    shadow.visible: true
    shadow.color: ThemeMix.withAlpha(container.colors.violet, 0.3)
    shadow.blurRadius: 20
    shadow.offsetY: 8

    rim.objectName: "containerRing"
    rim.strokeWidth: 1.5
    rim.strokeGradient: ThemeGradient {
        start: Qt.point(0, 0)
        end: Qt.point(1, 1)
        colors: [ThemeMix.withAlpha(container.colors.holoPink, 0.7),
                 ThemeMix.withAlpha(container.colors.violet, 0.7),
                 ThemeMix.withAlpha(container.colors.holoBlue, 0.7)]
    }

    Rectangle {
        objectName: "containerNavy"
        anchors.fill: parent
        color: container.colors.navyBase
    }

    ThemeShape {
        objectName: "containerTint"
        anchors.fill: parent
        fillGradient: ThemeGradient {
            start: Qt.point(0, 0)
            end: Qt.point(1, 1)
            colors: [ThemeMix.withAlpha(container.colors.holoPink, 0.18),
                     ThemeMix.withAlpha(container.colors.violet, 0.22),
                     ThemeMix.withAlpha(container.colors.holoBlue, 0.2),
                     ThemeMix.withAlpha(container.colors.limeGlow, 0.1)]
        }
    }

    ThemePattern {
        objectName: "containerGrid"
        anchors.fill: parent
        kind: ThemePattern.Lines
        columnSpacing: 32
        rowSpacing: 32
        lineWidth: 0.5
        color: ThemeMix.withAlpha(container.colors.violet, 0.07)
    }

    ThemeBlurredDisc {
        objectName: "containerVioletGlow"
        x: -40
        y: -40
        width: 160
        height: 160
        color: ThemeMix.withAlpha(container.colors.violet, 0.25)
        blurRadius: 50
        cropToParent: true
    }

    ThemeBlurredDisc {
        objectName: "containerPinkGlow"
        x: 200
        y: 60
        width: 120
        height: 120
        color: ThemeMix.withAlpha(container.colors.holoPink, 0.2)
        blurRadius: 40
        cropToParent: true
    }
}
