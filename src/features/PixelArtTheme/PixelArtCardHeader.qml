import QtQuick
import QtQuick.Layouts
import Quellbox

// The Pixel Art card's title strip: 32 high in the card's colour under a 3-point black border,
// holding the source icon (14 × 14, only when the clip has a readable one), the name in white
// capitals with a hard black shadow, and the "CPY" button, green "OK" while the clip is marked
// copied. On the light colours (yellow, green, cyan), where white cannot be read, the name is
// black and its shadow white.
Rectangle {
    id: header

    required property ThemeClipCardContent content
    readonly property color ink: ThemeInk.on(header.content.accentColor)

    signal copyRequested()

    objectName: "cardHeader"
    height: 32
    color: header.content.accentColor
    border.width: 3
    border.color: "black"

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 8

        ThemeCardSourceIcon {
            content: header.content
        }

        Item {
            Layout.fillWidth: true
            implicitHeight: name.implicitHeight

            // The name's hard shadow: the same text in black, one point right and down.
            Text {
                objectName: "cardSourceNameShadow"
                x: 1
                y: 1
                width: name.width
                text: name.text
                textFormat: Text.PlainText
                font: name.font
                color: Qt.colorEqual(header.ink, "white") ? "black" : "white"
                maximumLineCount: 1
                elide: Text.ElideRight
            }

            ThemeCardSourceName {
                id: name
                width: parent.width
                text: ThemeText.upperCased(header.content.sourceName)
                font.family: "JetBrains Mono"
                font.weight: Font.Bold
                font.pixelSize: 11
                color: header.ink
            }
        }

        ThemeCardCopyButton {
            contentItem: PixelArtLabelBox {
                objectName: "cardCopyLabel"
                text: header.content.copied ? qsTr("OK") : qsTr("CPY")
                color: header.content.copied ? Qt.rgba(0.2, 0.8, 0.2, 1) : "white"
            }

            onClicked: header.copyRequested()
        }
    }
}
