import QtQuick
import QtQuick.Layouts
import Quellbox

// The Wabi-sabi card's header, 30 high: the source icon at 0.75 (or, without a readable one, a
// single 3 × 13 ink stroke in its place), the serif name cut with an ellipsis, and the copy
// button, "写" in mid ink, "✓" in rust while the clip's copy mark lasts (no animation). A
// hairline rule lies along the header's foot from 8 in to past the right edge, where the card
// cuts it.
Item {
    id: header

    required property WabiSabiPalette colors
    required property ThemeClipCardContent content

    signal copyRequested()

    implicitHeight: 30

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 7

        ThemeCardSourceIcon {
            id: sourceIcon
            content: header.content
            size: 13
            opacity: 0.75
        }

        ThemeShape {
            objectName: "cardInkStroke"
            visible: !sourceIcon.hasImage
            radius: 1
            fillColor: ThemeMix.withAlpha(header.colors.inkMid, 0.5)
            Layout.preferredWidth: 3
            Layout.preferredHeight: 13
        }

        ThemeCardSourceName {
            text: header.content.sourceName
            font: header.colors.serif(11, Font.Medium)
            color: header.colors.inkMid
        }

        ThemeCardCopyButton {
            Layout.preferredWidth: 22
            Layout.preferredHeight: 22

            contentItem: Text {
                objectName: "cardCopyLabel"
                text: header.content.copied ? qsTr("✓") : qsTr("写")
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font: header.colors.serif(12, Font.Normal)
                color: header.content.copied ? header.colors.rustAccent : header.colors.inkMid
            }

            onClicked: header.copyRequested()
        }
    }

    ThemeShape {
        objectName: "cardRule"
        anchors.fill: parent
        shape: ThemeShape.Polyline
        points: [Qt.point(8, header.height), Qt.point(Math.max(8, header.width), header.height)]
        strokeColor: ThemeMix.withAlpha(header.colors.inkLight, 0.35)
        strokeWidth: 0.75
    }
}
