import QtQuick
import QtQuick.Layouts
import Quellbox

// The Liquid Glass card's header row: the source application's icon (only when the clip has a
// readable one: nothing takes its place otherwise), its name, and the small copy circle at the
// trailing edge, which shows a green checkmark on a brighter circle while the clip is marked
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
        anchors.topMargin: 11
        anchors.bottomMargin: 6
        spacing: 8

        ThemeCardSourceIcon {
            content: header.content
            size: 16
        }

        ThemeCardSourceName {
            text: header.content.sourceName
            font.family: "Inter"
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: header.primary(0.75)
        }

        ThemeCardCopyButton {
            padding: 5

            background: Rectangle {
                objectName: "cardCopyBackground"
                radius: width / 2
                color: Qt.rgba(1, 1, 1, header.content.copied ? 0.7 : 0.15)
                antialiasing: true
            }
            contentItem: SystemSymbolIcon {
                objectName: "cardCopySymbol"
                symbol: header.content.copied ? "checkmark" : "doc.on.doc"
                color: header.content.copied ? SystemColors.green : header.primary(0.5)
                pointSize: 11
            }

            onClicked: header.copyRequested()
        }
    }
}
