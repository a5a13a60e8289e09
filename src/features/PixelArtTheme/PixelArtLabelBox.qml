import QtQuick

// A small Pixel Art label: the text in JetBrains Mono Bold, padded 4 across and 2 down, on a
// fill under a 2-point black border inside its edge. The card's badge and copy button.
Rectangle {
    id: box

    property alias text: label.text
    property alias pixelSize: label.font.pixelSize

    readonly property Text label: label

    implicitWidth: label.implicitWidth + 2 * 4
    implicitHeight: label.implicitHeight + 2 * 2
    color: "white"
    border.width: 2
    border.color: "black"

    Text {
        id: label
        objectName: box.objectName + "Text"
        anchors.centerIn: parent
        textFormat: Text.PlainText
        font.family: "JetBrains Mono"
        font.weight: Font.Bold
        font.pixelSize: 9
        color: "black"
    }
}
