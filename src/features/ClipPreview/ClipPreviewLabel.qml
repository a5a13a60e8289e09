import QtQuick
import QtQuick.Layouts
import Quellbox

// A symbol followed by its text, as the preview's footers show them: 12 points, in the
// secondary colour unless told otherwise.
RowLayout {
    id: label

    property string symbol
    property alias text: title.text
    property alias elide: title.elide
    property color color: SystemColors.secondaryLabel

    spacing: 5

    SystemSymbolIcon {
        symbol: label.symbol
        pointSize: 12
        color: label.color
    }
    Text {
        id: title
        objectName: label.objectName + "Text"
        // Only a text that may be cut takes what room there is.
        Layout.fillWidth: title.elide !== Text.ElideNone
        textFormat: Text.PlainText
        maximumLineCount: 1
        font.family: "Inter"
        font.pixelSize: 12
        color: label.color
    }
}
