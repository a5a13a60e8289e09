import QtQuick
import QtQuick.Layouts
import Quellbox

// The Linear card's header row, 36 high: the source application's icon (14 × 14), or a symbol
// of the clip's kind in white at 0.6 when it has no readable one; the name; and the small copy
// button, which lights up under the pointer and turns into a green checkmark while the clip is
// marked copied.
Item {
    id: header

    required property ThemeClipCardContent content

    readonly property bool isHoveringCopy: copyButton.pointerOver

    signal copyRequested()

    function kindSymbol(clipType: string): string {
        if (clipType === "image")
            return "photo"
        if (clipType === "file")
            return "folder"
        return "doc.text"
    }

    implicitHeight: 36

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 8

        Item {
            Layout.preferredWidth: 14
            Layout.preferredHeight: 14

            ThemeCardSourceIcon {
                id: sourceIcon
                content: header.content
                anchors.fill: parent
            }

            SystemSymbolIcon {
                objectName: "cardKindSymbol"
                anchors.centerIn: parent
                visible: !sourceIcon.hasImage
                symbol: header.kindSymbol(header.content.clipType)
                color: Qt.rgba(1, 1, 1, 0.6)
                pointSize: 12
            }
        }

        ThemeCardSourceName {
            text: header.content.sourceName
            font.family: "Inter"
            font.pixelSize: 12
            font.weight: Font.Medium
            color: Qt.rgba(1, 1, 1, 0.85)
        }

        ThemeCardCopyButton {
            id: copyButton
            implicitWidth: 24
            implicitHeight: 24

            background: Rectangle {
                objectName: "cardCopyBackground"
                radius: 4
                antialiasing: true
                color: header.isHoveringCopy ? Qt.rgba(1, 1, 1, 0.1) : "transparent"
            }
            contentItem: SystemSymbolIcon {
                objectName: "cardCopySymbol"
                symbol: header.content.copied ? "checkmark" : "doc.on.doc"
                color: header.content.copied ? SystemColors.green
                                             : Qt.rgba(1, 1, 1, header.isHoveringCopy ? 0.9 : 0.4)
                pointSize: 11
            }

            onClicked: header.copyRequested()
        }
    }
}
