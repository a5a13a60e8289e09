import QtQuick
import Quellbox

// The Classic Mac panel: one black-and-white window as tall as the panel (the theme's metrics
// add up to 248) with the striped title bar at its top and a border over everything. The title
// bar and the border below take their 21 points from the content, so the control bar and the
// strip fit between them and the strip still ends the bottom inset above the inner border. With a compositor the window
// stands 2 in from the panel's left and right edges with a 2-point hard black shadow falling
// right and down (its lowest part below the panel); without one nothing around it could be
// clear, so the window fills the panel and casts no shadow. The window cuts whatever scrolls
// past its sides.
ThemeContainer {
    id: container

    // Room around the window for the clear margin and the shadow.
    property bool clearAround: WindowEffects.compositing

    contentItem: content
    chromeHeight: titleBar.height + 1

    Item {
        id: window
        objectName: "classicMacWindow"
        x: container.clearAround ? 2 : 0
        width: Math.max(0, container.width - 2 * window.x)
        height: ThemeMetrics.contentHeight

        Rectangle {
            objectName: "windowShadow"
            visible: container.clearAround
            x: 2
            y: 2
            width: window.width
            height: window.height
            color: "black"
        }

        Rectangle {
            objectName: "windowBackground"
            anchors.fill: parent
            color: "white"
        }

        Item {
            objectName: "windowContentArea"
            y: titleBar.height
            width: window.width
            height: window.height - container.chromeHeight
            clip: true

            Item {
                id: content
                objectName: "containerContent"
                width: parent.width
                height: parent.height
            }
        }

        ClassicMacWindowTitleBar {
            id: titleBar
            objectName: "windowTitleBar"
            width: window.width
            height: implicitHeight
        }

        Rectangle {
            objectName: "windowBorder"
            anchors.fill: parent
            color: "transparent"
            border.width: 1
            border.color: "black"
        }
    }
}
