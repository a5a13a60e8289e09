import QtQuick
import QtQuick.Layouts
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

        ThemeCardSourceIcon {
            id: sourceIcon
            content: header.content
            size: 13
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

        ThemeCardSourceName {
            text: ThemeText.upperCased(header.content.sourceName)
            font.family: "Inter"
            font.weight: Font.Black
            font.pixelSize: 11
            color: header.ink
        }

        ThemeCardCopyButton {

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
        }
    }
}
