import QtQuick
import Quellbox

// A plain card until the themes' own cards arrive: the clip's text (or its kind), drawn as
// selected while the clip is in the selection, with the shared card behaviour (click to select,
// Ctrl-click to add or take away, a second click to paste, the context menu, drag-out).
Rectangle {
    id: card

    required property string uuid
    required property string plainText
    required property string clipType
    required property bool isSelected
    required property var actions
    required property var clipRecord

    readonly property ThemeKeyHandlingCollectionView strip: ListView.view as ThemeKeyHandlingCollectionView

    width: strip ? strip.cardSize.width : 0
    height: strip ? strip.cardSize.height : 0
    radius: 10
    color: "#ffffff"
    border.width: isSelected ? 3 : 1
    border.color: isSelected ? "#007aff" : Qt.rgba(0, 0, 0, 0.12)

    Text {
        anchors.fill: parent
        anchors.margins: 12
        anchors.bottomMargin: 30
        text: card.plainText
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        maximumLineCount: 7
        font: ThemeFonts.content("Inter", 13)
        color: Qt.rgba(0, 0, 0, 0.85)
        textFormat: Text.PlainText
    }

    Text {
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 12
        text: card.clipType
        font.family: "Inter"
        font.pixelSize: 11
        color: Qt.rgba(0, 0, 0, 0.5)
        textFormat: Text.PlainText
    }

    ClipCardInteraction {
        anchors.fill: parent
        clip: card.clipRecord
        actions: card.actions
        loadingMessage: qsTr("Waiting for AI...")
    }
}
