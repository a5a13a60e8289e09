import QtQuick
import Quellbox

// A heavy label in a square box: the text in Inter Black, padded, on a fill, under a stroke
// centred on the box's edge (half of it lies outside). The card's badge and copy label and the
// pill's count box.
Item {
    id: box

    property alias text: label.text
    property alias textColor: label.color
    property alias pixelSize: label.font.pixelSize
    property alias fillColor: frame.fillColor
    property alias strokeWidth: frame.strokeWidth
    property alias strokeColor: frame.strokeColor
    property real horizontalPadding: 6
    property real verticalPadding: 3

    readonly property Text label: label

    implicitWidth: label.implicitWidth + 2 * horizontalPadding
    implicitHeight: label.implicitHeight + 2 * verticalPadding

    ThemeShape {
        id: frame
        objectName: box.objectName + "Frame"
        anchors.fill: parent
        strokeColor: "black"
    }

    Text {
        id: label
        objectName: box.objectName + "Text"
        anchors.centerIn: parent
        textFormat: Text.PlainText
        font.family: "Inter"
        font.weight: Font.Black
        color: "black"
    }
}
