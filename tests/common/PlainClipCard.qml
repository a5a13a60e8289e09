import QtQuick
import Quellbox

// A plain card for the strip's tests: the clip's text (or its kind), drawn as selected while
// the clip is in the selection.
ThemeClipCard {
    id: card

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: "#ffffff"
        border.width: card.isSelected ? 3 : 1
        border.color: card.isSelected ? "#007aff" : Qt.rgba(0, 0, 0, 0.12)
    }

    Text {
        anchors.fill: parent
        anchors.margins: 12
        anchors.bottomMargin: 30
        text: card.content.bodyText
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        maximumLineCount: 7
        font.family: "Inter"
        font.pixelSize: 13
        color: Qt.rgba(0, 0, 0, 0.85)
        textFormat: Text.PlainText
    }

    Text {
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 12
        text: card.content.clipType
        font.family: "Inter"
        font.pixelSize: 11
        color: Qt.rgba(0, 0, 0, 0.5)
        textFormat: Text.PlainText
    }
}
