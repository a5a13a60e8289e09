import QtQuick
import QtQuick.Layouts
import Quellbox

// The Glassmorphism card's header row: the source application's icon (only when the clip has a
// readable one: nothing takes its place otherwise), its name, and the round copy button at the
// trailing edge, which turns into a green checkmark on a white disc while the clip is marked
// copied.
Item {
    id: header

    required property ThemeClipCardContent content

    signal copyRequested()

    function primary(opacity) {
        return ThemeMix.withAlpha(SystemColors.label, SystemColors.label.a * opacity)
    }

    implicitHeight: row.implicitHeight + row.anchors.topMargin + row.anchors.bottomMargin

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 12
        anchors.bottomMargin: 6
        spacing: 8

        ThemeCardSourceIcon {
            content: header.content
            size: 16
            shadowColor: Qt.rgba(0, 0, 0, 0.1)
            shadowRadius: 2
            shadowSamples: 5
        }

        ThemeCardSourceName {
            text: header.content.sourceName
            font.family: "Inter"
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: header.primary(0.8)
        }

        ThemeCardCopyButton {
            padding: 6

            background: Rectangle {
                objectName: "cardCopyBackground"
                radius: width / 2
                color: header.content.copied ? Qt.rgba(1, 1, 1, 0.8) : Qt.rgba(1, 1, 1, 0)
                antialiasing: true
            }
            contentItem: SystemSymbolIcon {
                objectName: "cardCopySymbol"
                symbol: header.content.copied ? "checkmark" : "doc.on.doc"
                color: header.content.copied ? SystemColors.green : header.primary(0.5)
                pointSize: 12
            }

            onClicked: header.copyRequested()
        }
    }
}
