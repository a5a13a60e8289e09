import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quellbox

// The Coquette card's header band, 32 high in cherry at 0.9, rounded with the card at the top:
// the source icon (or a mauve "✦"), the italic name and the heart copy capsule, which shows
// "✓" on a deeper capsule while the clip's copy mark lasts.
Item {
    id: header

    required property CoquettePalette colors
    required property ThemeClipCardContent content
    property color nameColor: colors.mauveText

    signal copyRequested()

    implicitHeight: 32

    // One translucent shape, so no two layers of it overlap darker anywhere.
    ThemeShape {
        objectName: "cardHeaderBand"
        anchors.fill: parent
        radius: 0
        topLeftRadius: 12
        topRightRadius: 12
        fillColor: ThemeMix.withAlpha(header.colors.cherryDark, 0.9)
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 11
        anchors.rightMargin: 11
        spacing: 7

        ThemeSourceIcon {
            id: sourceIcon
            objectName: "cardSourceIcon"
            base64: header.content.sourceIcon
            visible: hasImage
            opacity: 0.85
            Layout.preferredWidth: 13
            Layout.preferredHeight: 13
        }

        Text {
            objectName: "cardSourceMark"
            visible: !sourceIcon.hasImage
            text: qsTr("✦")
            font.family: "Inter"
            font.pixelSize: 10
            color: header.colors.dustyMauve
        }

        Text {
            objectName: "cardSourceName"
            Layout.fillWidth: true
            text: header.content.sourceName
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font.family: "Inter"
            font.pixelSize: 11
            font.weight: Font.DemiBold
            font.italic: true
            color: header.nameColor
        }

        T.AbstractButton {
            id: copyButton
            objectName: "cardCopyButton"
            focusPolicy: Qt.NoFocus
            implicitWidth: implicitContentWidth + leftPadding + rightPadding
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            leftPadding: 7
            rightPadding: 7
            topPadding: 3
            bottomPadding: 3

            background: ThemeShape {
                objectName: "cardCopyCapsule"
                shape: ThemeShape.Capsule
                fillColor: ThemeMix.withAlpha(header.colors.roseDeep, header.content.copied ? 0.7 : 0.25)
                strokeColor: ThemeMix.withAlpha(header.colors.roseDeep, 0.6)
                strokeWidth: 0.5
            }
            contentItem: Text {
                objectName: "cardCopyMark"
                text: header.content.copied ? qsTr("✓") : qsTr("♡")
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.family: "Inter"
                font.pixelSize: 12
                font.weight: Font.Medium
                color: header.content.copied ? header.colors.blushLight
                                             : ThemeMix.withAlpha(header.colors.dustyMauve, 0.8)
            }

            onClicked: header.copyRequested()

            HoverHandler {
                cursorShape: Qt.PointingHandCursor
            }
        }
    }
}
