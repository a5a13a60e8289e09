import QtQuick
import Quellbox

// The Classic Mac panel: one black-and-white window as tall as the panel (the theme's metrics
// add up to 248), 2 in from the panel's left and right edges, with a 2-point hard black shadow
// falling right and down (its lowest part below the panel), a border, and the striped title
// bar at its top. The control bar and the strip are laid out below the title bar at the height
// the metrics give them, so what the title bar pushes down past the window's foot (the strip's
// lower inset and the cards' cut bands) falls outside; the window cuts whatever scrolls past
// its sides.
ThemeContainer {
    id: container

    contentItem: content

    Item {
        id: window
        objectName: "classicMacWindow"
        x: 2
        width: Math.max(0, container.width - 4)
        height: ThemeMetrics.contentHeight

        Rectangle {
            objectName: "windowShadow"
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
            height: window.height - titleBar.height
            clip: true

            Item {
                id: content
                objectName: "containerContent"
                width: parent.width
                height: ThemeMetrics.contentHeight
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
