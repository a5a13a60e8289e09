pragma ComponentBehavior: Bound

import QtQuick
import Quellbox

// The Fairycore panel: a midnight ground under a faint moonlit gradient from the top-leading
// corner, three large blurred glows (amber past the top-trailing edge, sage past the leading
// one, heather past the bottom) and a fixed field of twenty small stars, rounded by 18, with a
// sage and amber gradient outline straddling the edge and a soft midnight shadow below (mostly
// past the panel, where the window ends). The bar and the strip lie over it, outside its clip.
// Without a compositor the window cannot show rounded corners: the panel is square and opaque,
// and casts no shadow.
ThemeRoundedContainer {
    id: container

    readonly property FairycorePalette colors: FairycorePalette {}
    // Colour, diameter, blur (σ) and where each glow's top-leading corner lies: a fraction of
    // the panel's width (height) plus points.
    readonly property var glows: [
        { color: ThemeMix.withAlpha(colors.amber, 0.4), side: 240, blur: 65, xOf: 1, x: -80, yOf: 0, y: -30 },
        { color: ThemeMix.withAlpha(colors.sage, 0.35), side: 200, blur: 60, xOf: 0, x: -50, yOf: 0.4, y: 0 },
        { color: ThemeMix.withAlpha(colors.heather, 0.3), side: 180, blur: 55, xOf: 0.3, x: 0, yOf: 1, y: -60 }
    ]

    compositedRadius: 18

    shadow.color: ThemeMix.withAlpha(container.colors.midnightForest, 0.6)
    shadow.blurRadius: 20
    shadow.offsetY: 8

    background.objectName: "containerGround"

    rim.objectName: "containerOutline"
    rim.strokeWidth: 1.5
    rim.strokeGradient: ThemeGradient {
        start: Qt.point(0, 0)
        end: Qt.point(1, 1)
        colors: [ThemeMix.withAlpha(container.colors.sage, 0.55),
                 ThemeMix.withAlpha(container.colors.amber, 0.45),
                 ThemeMix.withAlpha(container.colors.sage, 0.3)]
    }

    Rectangle {
        objectName: "containerMidnight"
        anchors.fill: parent
        color: container.colors.midnightForest
    }

    ThemeShape {
        objectName: "containerMoonlight"
        anchors.fill: parent
        fillGradient: ThemeGradient {
            start: Qt.point(0, 0)
            end: Qt.point(0.5, 0.4)
            colors: [ThemeMix.withAlpha(container.colors.moonBlue, 0.22),
                     ThemeMix.withAlpha(container.colors.moonBlue, 0)]
        }
    }

    Repeater {
        model: container.glows

        ThemeBlurredDisc {
            required property var modelData
            required property int index

            objectName: "containerGlow" + (index + 1)
            x: container.background.width * modelData.xOf + modelData.x
            y: container.background.height * modelData.yOf + modelData.y
            width: modelData.side
            height: modelData.side
            color: modelData.color
            blurRadius: modelData.blur
            cropToParent: true
        }
    }

    FairycoreStarFieldView {
        objectName: "containerStars"
        anchors.fill: parent
    }
}
