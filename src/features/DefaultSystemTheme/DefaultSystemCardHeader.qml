import QtQuick
import QtQuick.Layouts
import Quellbox

// The default card's header strip: 28 high in the card's accent colour, rounded with the card
// at the top, holding the source icon (when the clip has a readable one), the source name and
// the copy button with its "copied" mark. The name and the copy symbol are white, or black on
// the light accents (yellow, green, cyan), where white cannot be read.
Item {
    id: header

    required property ThemeClipCardContent content
    readonly property color ink: ThemeInk.on(header.content.accentColor)

    signal copyRequested()

    height: 28

    Rectangle {
        objectName: "cardHeaderStrip"
        anchors.fill: parent
        radius: 16
        color: header.content.accentColor
        antialiasing: true
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: parent.height / 2
        color: header.content.accentColor
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 8

        ThemeCardSourceIcon {
            content: header.content
        }

        ThemeCardSourceName {
            text: header.content.sourceName
            font.family: "Inter"
            font.pixelSize: 11
            font.weight: Font.Bold
            font.capitalization: Font.AllUppercase
            font.letterSpacing: 1.0
            color: header.ink
        }

        ThemeCardCopyButton {
            Layout.preferredWidth: 20
            Layout.preferredHeight: 20

            background: Rectangle {
                radius: 4
                color: header.content.copied ? Qt.rgba(0, 0, 0, 0.1) : "transparent"
                antialiasing: true
            }
            contentItem: SystemSymbolIcon {
                objectName: "cardCopySymbol"
                symbol: header.content.copied ? "checkmark" : "doc.on.doc"
                color: header.content.copied ? SystemColors.green : header.ink
                pointSize: 12
            }

            onClicked: header.copyRequested()
        }
    }
}
