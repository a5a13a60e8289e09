pragma ComponentBehavior: Bound

import QtQuick
import Quellbox

// The three soft light blobs of the Frutiger Aero sky, laid out from this item's size w × h:
// each a disc as wide as a fraction of w but never wider than h, centred at a fraction of
// (w, h) and blurred by its σ; later blobs lie over earlier ones. Each paints only what the
// panel shows of it.
Item {
    id: blobs

    readonly property var circles: [
        { color: Qt.rgba(1, 1, 1, 0.35), side: 0.5, blur: 50, x: 0.15, y: 0.3 },
        { color: Qt.rgba(1, 1, 1, 0.25), side: 0.4, blur: 45, x: 0.75, y: 0.6 },
        { color: Qt.rgba(0.6, 0.92, 1.0, 0.3), side: 0.3, blur: 35, x: 0.5, y: 0.2 }
    ]

    Repeater {
        model: blobs.circles

        ThemeBlurredDisc {
            required property var modelData
            required property int index

            objectName: "blob" + (index + 1)
            width: Math.min(blobs.width * modelData.side, blobs.height)
            height: width
            x: blobs.width * modelData.x - width / 2
            y: blobs.height * modelData.y - height / 2
            color: modelData.color
            blurRadius: modelData.blur
            cropToParent: true
        }
    }
}
