import QtQuick
import QtQuick.Layouts
import Quellbox

// The Classic Mac card's title bar: 24 high, white with a border, holding (8 in from each end,
// 8 apart) the source icon at 14 × 14, pixel-sharp, when the clip has a readable one; the name,
// 14 medium, on a white ground while the card is selected; and the copy button, "CPY" in black on
// white, "OK" in white on black for the 1.5 s after a copy.
Rectangle {
    id: bar

    required property ThemeClipCardContent content
    required property bool isSelected

    signal copyRequested()

    implicitHeight: 24
    color: "white"
    border.width: 1
    border.color: "black"

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 8

        ThemeCardSourceIcon {
            content: bar.content
            smooth: false
        }

        // As wide as the name (in whole points: a layout rounds, and a pixel less elides it),
        // narrower only when the row is full; the spacer takes the rest.
        Rectangle {
            objectName: "cardNameGround"
            readonly property real nameWidth: Math.ceil(name.implicitWidth)
            color: bar.isSelected ? "white" : "transparent"
            implicitWidth: nameWidth
            implicitHeight: name.implicitHeight + 4
            Layout.fillWidth: true
            Layout.maximumWidth: nameWidth
            Layout.minimumWidth: 0

            ThemeCardSourceName {
                id: name
                y: 2
                width: parent.width
                text: bar.content.sourceName
                color: "black"
                font: ThemeFonts.content("DejaVu Sans", 14, Font.Medium)
            }
        }

        Item {
            Layout.fillWidth: true
        }

        ThemeCardCopyButton {
            Layout.minimumWidth: implicitWidth

            contentItem: ClassicMacLabelBox {
                objectName: "cardCopyLabel"
                text: bar.content.copied ? qsTr("OK") : qsTr("CPY")
                pixelSize: 10
                color: bar.content.copied ? "black" : "white"
                textColor: bar.content.copied ? "white" : "black"
            }

            onClicked: bar.copyRequested()
        }
    }
}
