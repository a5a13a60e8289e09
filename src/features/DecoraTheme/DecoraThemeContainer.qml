import QtQuick
import Quellbox

// The Decora panel: a near-black plate rounded by 12, lit by three faint blurred neon glows (pink
// past the top-leading corner, blue near the trailing edge, yellow low in the middle), a 3-point
// strip running through five neons along the top edge, a hot-pink hairline straddling the edge
// and a soft hot-pink shadow, which falls past the panel where the window ends. The bar and the
// strip lie on the plate, outside its mask. Without a compositor the window cannot show rounded
// corners or a shadow, so the plate is square and casts none.
ThemeRoundedContainer {
    id: container

    readonly property DecoraPalette colors: DecoraPalette {}

    // A glow of the glow table: a disc of its diameter whose square starts at (x, y), blurred by its
    // σ, and drawn only where the plate is.
    component Glow: ThemeBlurredDisc {
        height: width
        cropToParent: true
    }

    compositedRadius: 12

    shadow.color: ThemeMix.withAlpha(container.colors.hotPink, 0.25)
    shadow.blurRadius: 16
    shadow.offsetY: 6

    background.objectName: "containerPlate"

    foreground: [
        // The strip follows the rounded top corners: the shape is the panel's, cut to its top 3
        // points.
        Item {
            objectName: "containerStrip"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: 3
            clip: true

            ThemeShape {
                width: container.width
                height: container.height
                radius: 0
                topLeftRadius: container.cornerRadius
                topRightRadius: container.cornerRadius
                fillGradient: ThemeGradient {
                    start: Qt.point(0, 0.5)
                    end: Qt.point(1, 0.5)
                    colors: [container.colors.hotPink, container.colors.elecBlue, container.colors.acidYellow,
                             container.colors.neonGreen, container.colors.lavPurple]
                }
            }
        },

        // Centred on the edge: its outer half lies outside the panel.
        ThemeShape {
            objectName: "containerBorder"
            anchors.fill: parent
            radius: container.cornerRadius
            strokeColor: ThemeMix.withAlpha(container.colors.hotPink, 0.5)
            strokeWidth: 1
        }
    ]

    Rectangle {
        anchors.fill: parent
        color: container.colors.black
    }

    Glow {
        objectName: "pinkGlow"
        x: -20
        y: -20
        width: 180
        blurRadius: 60
        color: ThemeMix.withAlpha(container.colors.hotPink, 0.08)
    }

    Glow {
        objectName: "blueGlow"
        x: container.width - 100
        y: container.height * 0.3
        width: 150
        blurRadius: 50
        color: ThemeMix.withAlpha(container.colors.elecBlue, 0.07)
    }

    Glow {
        objectName: "yellowGlow"
        x: container.width * 0.4
        y: container.height - 80
        width: 120
        blurRadius: 45
        color: ThemeMix.withAlpha(container.colors.acidYellow, 0.06)
    }
}
