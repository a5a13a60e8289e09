import QtQuick
import Quellbox

// The fade across the foot of a card's body, `height` high, over whatever the body shows there:
// into `bottomColor` at the card's bottom edge, from `topColor` at its top (by default the same
// colour wholly transparent).
Rectangle {
    id: fade

    property color bottomColor
    property color topColor: ThemeMix.withAlpha(fade.bottomColor, 0)

    objectName: "cardFade"
    anchors.left: parent.left
    anchors.right: parent.right
    anchors.bottom: parent.bottom
    gradient: Gradient {
        GradientStop {
            position: 0
            color: fade.topColor
        }
        GradientStop {
            position: 1
            color: fade.bottomColor
        }
    }
}
