import QtQuick
import QtQuick.Layouts
import Quellbox

// One more value in a footer, after a "·" in the tertiary colour.
RowLayout {
    id: value

    property alias text: valueText.text

    spacing: 16

    Text {
        text: qsTr("·")
        font.family: "Inter"
        font.pixelSize: 12
        color: SystemColors.tertiaryLabel
    }
    Text {
        id: valueText
        objectName: value.objectName + "Text"
        textFormat: Text.PlainText
        font.family: "Inter"
        font.pixelSize: 12
        color: SystemColors.secondaryLabel
    }
}
