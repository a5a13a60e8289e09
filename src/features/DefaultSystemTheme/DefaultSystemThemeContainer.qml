import QtQuick
import Quellbox

// The default family's panel: the content it wraps, framed to the height the theme metrics
// add up to, on a frosted backdrop (a translucent fill, with a 30 % black veil in the light
// scheme only), rounded by 20 and outlined in white at 0.2. Without a compositor the backdrop
// is opaque and square, as the window itself is.
ThemeContainer {
    id: container

    contentItem: contentArea

    readonly property bool translucent: WindowEffects.compositing
    readonly property bool dark: ColorScheme.effectiveDark

    Rectangle {
        objectName: "containerBackdrop"
        anchors.fill: parent
        radius: container.translucent ? 20 : 0
        antialiasing: true
        color: container.dark ? Qt.rgba(0.14, 0.14, 0.15, container.translucent ? 0.8 : 1)
                              : Qt.rgba(0.95, 0.95, 0.96, container.translucent ? 0.8 : 1)

        Rectangle {
            objectName: "containerVeil"
            anchors.fill: parent
            radius: parent.radius
            antialiasing: true
            color: "black"
            opacity: container.dark ? 0 : 0.3
        }
    }

    Item {
        id: contentArea
        objectName: "containerContent"
        anchors.fill: parent
    }

    Rectangle {
        objectName: "containerBorder"
        anchors.fill: parent
        radius: container.translucent ? 20 : 0
        antialiasing: true
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.2)
    }
}
