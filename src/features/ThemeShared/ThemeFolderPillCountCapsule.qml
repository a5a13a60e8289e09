import QtQuick

// A folder pill's count in a small capsule (the label's `count`): the number centred,
// `horizontalPadding` from the ends and `verticalPadding` from the top and the bottom.
Rectangle {
    id: capsule

    property alias text: countText.text
    property alias font: countText.font
    property alias textColor: countText.color
    property real horizontalPadding
    property real verticalPadding

    objectName: "folderPillCount"
    width: countText.implicitWidth + 2 * horizontalPadding
    height: countText.implicitHeight + 2 * verticalPadding
    radius: height / 2
    antialiasing: true

    Text {
        id: countText
        objectName: "folderPillCountText"
        anchors.centerIn: parent
        textFormat: Text.PlainText
    }
}
