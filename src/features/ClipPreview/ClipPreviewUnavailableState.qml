import QtQuick
import Quellbox

// What a renderer shows when it has nothing to draw: a large symbol above a line of text and,
// when given, a fainter second line, centred in the space it fills.
Item {
    id: state

    property string symbol
    property string title
    property int titleWeight: Font.Normal
    property string detail

    Column {
        anchors.centerIn: parent
        width: Math.max(0, state.width - 40)
        spacing: 12

        SystemSymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: state.symbol
            pointSize: 48
            color: SystemColors.secondaryLabel
        }
        Text {
            objectName: "unavailableTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, parent.width)
            text: state.title
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            font.family: "Inter"
            font.pixelSize: 13
            font.weight: state.titleWeight
            color: SystemColors.secondaryLabel
        }
        Text {
            objectName: "unavailableDetail"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: state.detail !== ""
            text: state.detail
            textFormat: Text.PlainText
            font.family: "Inter"
            font.pixelSize: 12
            color: SystemColors.tertiaryLabel
        }
    }
}
