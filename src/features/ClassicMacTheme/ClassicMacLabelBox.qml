import QtQuick

// A line of the Classic Mac type in a square box with a 1-point border inside its edge: the
// card's copy label and badge, the bar's buttons. White with black text unless told otherwise.
Rectangle {
    id: box

    property alias text: label.text
    property int pixelSize: 12
    property bool bold: true
    property color textColor: "black"
    property color borderColor: "black"
    property real horizontalPadding: 4
    property real verticalPadding: 2

    // Whole points, so every line of the bar and the card stays on whole pixels.
    implicitWidth: Math.ceil(label.implicitWidth) + 2 * horizontalPadding
    implicitHeight: Math.ceil(label.implicitHeight) + 2 * verticalPadding
    color: "white"
    border.width: 1
    border.color: box.borderColor

    Text {
        id: label
        objectName: box.objectName + "Text"
        x: box.horizontalPadding
        y: box.verticalPadding
        textFormat: Text.PlainText
        color: box.textColor
        font.family: "DejaVu Sans"
        font.pixelSize: box.pixelSize
        font.bold: box.bold
    }
}
