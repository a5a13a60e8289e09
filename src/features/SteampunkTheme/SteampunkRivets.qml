pragma ComponentBehavior: Bound

import QtQuick
import Quellbox

// The four brass rivets of the Steampunk panel, one in each corner of this item: discs 6 across
// whose centres lie 8 in from both edges, each over a small hard shadow 1 right and 1 down. They
// follow the item's size.
Item {
    id: rivets

    readonly property SteampunkPalette colors: SteampunkPalette {}
    readonly property real inset: 8
    readonly property real side: 6

    Repeater {
        model: [Qt.point(0, 0), Qt.point(1, 0), Qt.point(0, 1), Qt.point(1, 1)]

        ThemeShape {
            required property point modelData
            required property int index

            objectName: "rivet" + (index + 1)
            width: rivets.side
            height: rivets.side
            x: (modelData.x === 0 ? rivets.inset : rivets.width - rivets.inset) - width / 2
            y: (modelData.y === 0 ? rivets.inset : rivets.height - rivets.inset) - height / 2
            shape: ThemeShape.Ellipse
            fillColor: rivets.colors.rivet

            // The disc's own shadow, barely blurred (a shadow of radius 1), under the disc's
            // painting (which lies at z -1).
            ThemeShape {
                objectName: "rivetShadow"
                x: 1
                y: 1
                z: -2
                width: parent.width
                height: parent.height
                shape: ThemeShape.Ellipse
                fillColor: Qt.rgba(0, 0, 0, 0.8)
                blur: 0.6
            }
        }
    }
}
