pragma ComponentBehavior: Bound

import QtQuick
import Quellbox

// The open neon frame of a Cyberpunk card, in the card's own coordinates: a chamfered top-left
// corner running on along the top edge, a chamfered bottom-right corner running on along the
// bottom edge, 30-point strokes up from the bottom-left and down from the top-right corners,
// and a 4 × 15 tick against each side from half the height down. The strokes are 1.5 wide,
// 3 when selected; they are centred on the card's edges, so the card's cut leaves half of them.
Item {
    id: frame

    property color color
    // 0 … 1 as the card turns selected.
    property real selection: 0

    readonly property real lineWidth: 1.5 + 1.5 * selection

    component Stroke: ThemeShape {
        anchors.fill: parent
        shape: ThemeShape.Polyline
        strokeColor: frame.color
        strokeWidth: frame.lineWidth
    }

    Stroke {
        objectName: "frameTop"
        points: [Qt.point(0, 15), Qt.point(15, 0), Qt.point(frame.width, 0)]
    }
    Stroke {
        objectName: "frameBottom"
        points: [Qt.point(frame.width, frame.height - 15), Qt.point(frame.width - 15, frame.height),
                 Qt.point(0, frame.height)]
    }
    Stroke {
        objectName: "frameLeft"
        points: [Qt.point(0, frame.height), Qt.point(0, frame.height - 30)]
    }
    Stroke {
        objectName: "frameRight"
        points: [Qt.point(frame.width, 0), Qt.point(frame.width, 30)]
    }

    Rectangle {
        objectName: "frameLeftTick"
        y: frame.height * 0.5
        width: 4
        height: 15
        color: frame.color
    }
    Rectangle {
        objectName: "frameRightTick"
        x: frame.width - 4
        y: frame.height * 0.5
        width: 4
        height: 15
        color: frame.color
    }
}
