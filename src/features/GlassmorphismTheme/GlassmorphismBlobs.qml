pragma ComponentBehavior: Bound

import QtQuick
import Quellbox

// The three blurred colour blobs behind the Glassmorphism panel's frost, laid out from this
// item's size w × h: each a disc whose diameter is a fraction of w, centred at a fraction of
// (w, h), blurred by its σ; later blobs lie over earlier ones. Each paints only what the panel
// shows of it.
Item {
    id: blobs

    readonly property var circles: [
        { color: Qt.rgba(0.4, 0.2, 0.9, 0.4), side: 0.8, blur: 60, x: 0.2, y: 0.2 },
        { color: Qt.rgba(0.1, 0.6, 0.8, 0.4), side: 0.6, blur: 50, x: 0.8, y: 0.8 },
        { color: Qt.rgba(0.9, 0.3, 0.5, 0.3), side: 0.5, blur: 40, x: 0.5, y: 0.5 }
    ]

    Repeater {
        model: blobs.circles

        ThemeBlurredDisc {
            required property var modelData
            required property int index

            objectName: "blob" + (index + 1)
            width: blobs.width * modelData.side
            height: width
            x: blobs.width * modelData.x - width / 2
            y: blobs.height * modelData.y - height / 2
            color: modelData.color
            blurRadius: modelData.blur
            cropToParent: true
        }
    }
}
