import QtQuick

// A card's size badge on a plate, in the bottom-leading corner of the card's body: `text` in
// `font` and `textColor`, as large as the text and `horizontalPadding` and `verticalPadding` on
// either side. The family sets its corner margins and draws the plate as children, which fill
// the badge and lie under the text:
//
//     ThemeCardBadge {
//         id: sizeBadge
//         anchors.leftMargin: 10
//         anchors.bottomMargin: 8
//         text: body.content.badgeText
//         font.pixelSize: 9
//         textColor: body.accent
//
//         ThemeShape { anchors.fill: parent; radius: 3; fillColor: "black" }
//     }
Item {
    id: badge

    property alias text: label.text
    property alias font: label.font
    property alias textColor: label.color
    property real horizontalPadding: 6
    property real verticalPadding: 2

    objectName: "cardBadge"
    anchors.left: parent.left
    anchors.bottom: parent.bottom
    width: label.implicitWidth + 2 * badge.horizontalPadding
    height: label.implicitHeight + 2 * badge.verticalPadding

    Text {
        id: label
        objectName: "cardBadgeText"
        // Over the plate the family adds after it.
        z: 1
        anchors.centerIn: parent
        textFormat: Text.PlainText
    }
}
