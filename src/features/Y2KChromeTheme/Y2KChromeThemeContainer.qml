import QtQuick
import Quellbox

// The Y2K Chrome panel: deep navy washed with a diagonal holographic tint (pink, violet, blue,
// a touch of lime), a faint violet grid every 32, a violet glow about (40, 40) and a pink one
// about (260, 120), rounded by 16; the bar and the strip lie on it, outside its cut. A
// pink-violet-blue ring straddles the edge and a violet shadow falls below (mostly past the
// panel, where the window ends). Without a compositor the window cannot show rounded corners,
// so the panel is square.
ThemeContainer {
    id: container

    readonly property Y2KChromePalette colors: Y2KChromePalette {}
    readonly property real cornerRadius: WindowEffects.compositing ? 16 : 0

    contentItem: contentArea

    ThemeShadow {
        objectName: "containerShadow"
        anchors.fill: parent
        radius: container.cornerRadius
        color: ThemeMix.withAlpha(container.colors.violet, 0.3)
        blurRadius: 20
        offsetY: 8
    }

    ThemeClip {
        objectName: "containerBackground"
        anchors.fill: parent
        radius: container.cornerRadius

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

    // Outside the panel's cut, so a moving card or pill does not send the panel through its mask.
    Item {
        id: contentArea
        objectName: "containerContent"
        anchors.fill: parent
    }

    // Over the content, uncut by the panel's shape: its outer half lies past the panel.
    ThemeShape {
        objectName: "containerRing"
        anchors.fill: parent
        radius: container.cornerRadius
        strokeWidth: 1.5
        strokeGradient: ThemeGradient {
            start: Qt.point(0, 0)
            end: Qt.point(1, 1)
            colors: [ThemeMix.withAlpha(container.colors.holoPink, 0.7),
                     ThemeMix.withAlpha(container.colors.violet, 0.7),
                     ThemeMix.withAlpha(container.colors.holoBlue, 0.7)]
        }
    }
}
