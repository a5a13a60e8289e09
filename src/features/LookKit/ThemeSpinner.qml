pragma ComponentBehavior: Bound

import QtQuick
import Quellbox

// The indeterminate progress spinner: eight spokes fading round a circle, stepping an eighth of
// a turn every 1/12 s while `running` and its window shows (a hidden panel's spinner costs no
// wake-ups); every 1/6 s where OpenGL is drawn in software, where any frame of a panel-wide
// window costs some 5 ms of the processor. Its size is its box (20 by default). Its spokes are drawn outside any texture the
// spinner lies in (a card cut to its corners), and on OpenGL the rest of the window is held in
// one texture while they turn: a step redraws the spokes alone, not the card or the window round
// them. A family shows it as an image placeholder:
//
//     placeholder: Component { Item { ThemeSpinner { anchors.centerIn: parent } } }
//
//   color     the spokes' colour
//   running   turning when shown (true)
//   turning   read only: the spokes are moving now
Item {
    id: spinner

    property color color: "gray"
    property bool running: true
    property int step: 0
    readonly property bool turning: running && visible && Window.visibility !== Window.Hidden

    implicitWidth: 20
    implicitHeight: 20

    ThemeTimer {
        interval: ThemeRenderer.openGLInSoftware ? 167 : 83
        repeat: true
        running: spinner.turning
        onTriggered: spinner.step = (spinner.step + 1) % 8
    }

    ThemeUnlayered {
        id: face
        objectName: "spinnerFace"
        holdsWindowStill: spinner.turning

        Repeater {
            model: 8

            Rectangle {
                id: spoke

                required property int index
                readonly property real side: Math.min(face.width, face.height)

                x: face.width / 2 - width / 2
                y: face.height / 2 - side / 2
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
}
