pragma ComponentBehavior: Bound

import QtQuick
import Quellbox

// The Fairycore panel's twenty stars over this item's size: each a small disc in its colour,
// its top-leading corner at its place, softened by a blur of 0.5 when it is over 3 points
// across. The places follow the size; the diameters stay.
Item {
    id: field

    Repeater {
        model: FairycoreStarField.stars(field.width, field.height)

        ThemeBlurredDisc {
            required property var modelData

            objectName: "star" + modelData.id
            x: modelData.x
            y: modelData.y
            width: modelData.size
            height: modelData.size
            color: modelData.color
            blurRadius: modelData.size > 3 ? 0.5 : 0
        }
    }
}
