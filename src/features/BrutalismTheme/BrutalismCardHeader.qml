import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quellbox

// The Brutalism card's header band: 30 high in the card's colour, holding the source icon (or
// the name's first letter in a box), the name upper-cased and the boxed copy button. The band's
// ink is black, or white on the deep colours (red, blue, violet), where black cannot be read.
Rectangle {
    id: header

    required property ThemeClipCardContent content

    readonly property BrutalismPalette colors: BrutalismPalette {}
    readonly property color ink: ThemeInk.on(header.content.accentColor, "white", header.colors.inkBlack)

    signal copyRequested()

    objectName: "cardHeader"
    height: 30
    color: header.content.accentColor

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 6

        ThemeSourceIcon {
            id: sourceIcon
            objectName: "cardSourceIcon"
            base64: header.content.sourceIcon
            visible: hasImage
            Layout.preferredWidth: 13
            Layout.preferredHeight: 13
        }

        Rectangle {
            objectName: "cardLetterBox"
            visible: !sourceIcon.hasImage
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
            color: ThemeMix.withAlpha(header.colors.inkBlack, 0.12)

            Text {
                objectName: "cardLetter"
                anchors.centerIn: parent
                text: ThemeText.upperCased(ThemeText.firstCharacter(header.content.sourceName))
                textFormat: Text.PlainText
                font.family: "Inter"
                font.weight: Font.Black
                font.pixelSize: 11
                color: header.ink
            }
        }

        Text {
            objectName: "cardSourceName"
            Layout.fillWidth: true
            text: ThemeText.upperCased(header.content.sourceName)
            textFormat: Text.PlainText
            font.family: "Inter"
            font.weight: Font.Black
            font.pixelSize: 11
            color: header.ink
            maximumLineCount: 1
            elide: Text.ElideRight
        }

        T.AbstractButton {
            id: copyButton
            objectName: "cardCopyButton"
            focusPolicy: Qt.NoFocus
            implicitWidth: implicitContentWidth
            implicitHeight: implicitContentHeight

            contentItem: BrutalismLabelBox {
                objectName: "cardCopyLabel"
                text: header.content.copied ? qsTr("✓") : qsTr("COPY")
                pixelSize: 9
                textColor: header.ink
                fillColor: header.content.copied ? ThemeMix.withAlpha(header.colors.inkBlack, 0.15) : "transparent"
                strokeWidth: 1.5
                strokeColor: header.ink
            }

            onClicked: header.copyRequested()

            HoverHandler {
                cursorShape: Qt.PointingHandCursor
            }
        }
    }
}
