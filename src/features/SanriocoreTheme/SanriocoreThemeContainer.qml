import QtQuick
import Quellbox

// The Sanriocore panel: a soft pink-lavender-blue diagonal gradient with four large blurred
// pastel circles near its corners and a fine grid of small rose dots, rounded by 22; the bar
// and the strip lie on it, outside its cut. A rose border straddles the edge and a rose shadow
// falls below; both reach past the panel, where the window ends. Without a compositor the
// window cannot show rounded corners, so the panel is square and opaque.
ThemeRoundedContainer {
    id: container

    readonly property SanriocorePalette colors: SanriocorePalette {}

    compositedRadius: 22

    shadow.color: ThemeMix.withAlpha(container.colors.roseAccent, 0.3)
    shadow.blurRadius: 20
    shadow.offsetY: 8

    rim.objectName: "containerBorder"
    rim.strokeColor: ThemeMix.withAlpha(container.colors.roseAccent, 0.55)
    rim.strokeWidth: 2

    ThemeShape {
        objectName: "containerGradient"
        anchors.fill: parent
        fillGradient: ThemeGradient {
            start: Qt.point(0, 0)
            end: Qt.point(1, 1)
            colors: [Qt.rgba(1, 0.93, 0.97, 1), Qt.rgba(0.97, 0.92, 1, 1), Qt.rgba(0.92, 0.97, 1, 1)]
        }
    }

    SanriocoreCircles {
        objectName: "containerCircles"
        anchors.fill: parent
    }

    ThemePattern {
        objectName: "containerDots"
        anchors.fill: parent
        kind: ThemePattern.Dots
        first: 10
        columnSpacing: 22
        markWidth: 3
        roundDots: true
        color: ThemeMix.withAlpha(container.colors.roseAccent, 0.2)
    }
}
