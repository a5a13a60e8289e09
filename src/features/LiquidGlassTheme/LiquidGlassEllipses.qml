pragma ComponentBehavior: Bound

import QtQuick
import Quellbox

// The three blurred colour ellipses behind the Liquid Glass panel's frost, laid out from this
// item's size w × h: each framed by fractions of w (both sides follow the width), centred at a
// fraction of (w, h), blurred by its σ; later ellipses lie over earlier ones. Each paints only
// what the panel shows of it.
Item {
    id: ellipses

    readonly property var shapes: [
        { color: Qt.rgba(0.35, 0.5, 1.0, 0.32), across: 0.75, down: 0.55, blur: 50, x: 0.15, y: 0.22 },
        { color: Qt.rgba(1.0, 0.35, 0.65, 0.27), across: 0.65, down: 0.55, blur: 45, x: 0.85, y: 0.8 },
        { color: Qt.rgba(0.15, 0.75, 0.85, 0.22), across: 0.5, down: 0.4, blur: 40, x: 0.68, y: 0.44 }
    ]

    Repeater {
        model: ellipses.shapes

        ThemeBlurredDisc {
            required property var modelData
            required property int index

            objectName: "ellipse" + (index + 1)
            width: ellipses.width * modelData.across
            height: ellipses.width * modelData.down
            x: ellipses.width * modelData.x - width / 2
            y: ellipses.height * modelData.y - height / 2
            color: modelData.color
            blurRadius: modelData.blur
            cropToParent: true
        }
    }
}
