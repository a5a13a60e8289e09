pragma ComponentBehavior: Bound

import QtQuick

// The indeterminate progress spinner: eight spokes fading round a circle, stepping an eighth of
// a turn every 1/12 s while `running`. Its size is its box (20 by default).
//
//   color     the spokes' colour
//   running   turning (true)
Item {
    id: spinner

    property color color: "gray"
    property bool running: true
    property int step: 0

    implicitWidth: 20
    implicitHeight: 20

    Timer {
        interval: 83
        repeat: true
        running: spinner.running && spinner.visible
        onTriggered: spinner.step = (spinner.step + 1) % 8
    }

    Repeater {
        model: 8

        Rectangle {
            id: spoke

            required property int index
            readonly property real side: Math.min(spinner.width, spinner.height)

            x: spinner.width / 2 - width / 2
            y: spinner.height / 2 - side / 2
            width: Math.max(1.5, side * 0.1)
            height: side * 0.28
            radius: width / 2
            color: spinner.color
            // The spoke the step points at is the brightest; the ones behind it fade.
            opacity: 0.25 + 0.75 * ((index - spinner.step + 8) % 8) / 7
            transform: Rotation {
                origin.x: spoke.width / 2
                origin.y: spoke.side / 2
                angle: spoke.index * 45
            }
        }
    }
}
