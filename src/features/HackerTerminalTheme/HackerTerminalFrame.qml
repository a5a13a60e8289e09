import QtQuick
import Quellbox

// The ground of a Hacker Terminal key, field or pill: a square fill under a hairline frame of
// corner radius 2 centred on its edge (half of it lies outside).
Item {
    id: frame

    property color fillColor: "transparent"
    property color strokeColor: "transparent"
    property real strokeWidth: 1

    Rectangle {
        anchors.fill: parent
        color: frame.fillColor
    }

    ThemeShape {
        objectName: frame.objectName + "Stroke"
        anchors.fill: parent
        radius: 2
        strokeWidth: frame.strokeWidth
        strokeColor: frame.strokeColor
    }
}
