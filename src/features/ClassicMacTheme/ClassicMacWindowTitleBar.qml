import QtQuick
import Quellbox

// The Classic Mac window's title bar: 20 high, white with a border, the close box (13 × 13
// with a black 5 × 5 centre) 8 in from the left and 6 before the stripes, which run 11 high to
// 8 before the right end. No title.
Rectangle {
    id: bar

    implicitHeight: 20
    color: "white"
    border.width: 1
    border.color: "black"

    Rectangle {
        id: closeBox
        objectName: "windowCloseBox"
        x: 8
        // Centred, on whole points so its lines stay sharp.
        y: Math.floor((bar.height - height) / 2)
        width: 13
        height: 13
        color: "white"
        border.width: 1
        border.color: "black"

        Rectangle {
            objectName: "windowCloseBoxCentre"
            x: Math.floor((closeBox.width - width) / 2)
            y: Math.floor((closeBox.height - height) / 2)
            width: 5
            height: 5
            color: "black"
        }
    }

    ClassicMacTitleBarStripes {
        objectName: "windowTitleStripes"
        x: closeBox.x + closeBox.width + 6
        y: Math.floor((bar.height - height) / 2)
        width: Math.max(0, bar.width - x - 8)
        height: 11
    }
}
