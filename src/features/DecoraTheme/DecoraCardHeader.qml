import QtQuick
import QtQuick.Layouts
import Quellbox

// The Decora card's header, 32 high on black at 0.5 over a 1.5-point accent rule: the type tag
// (black on the accent), the source icon (only when the clip has a readable one: nothing takes
// its place otherwise), the source name in the accent, and the "CPY" button at the trailing
// edge, which reads "OK!" in black on the solid accent while the clip's copy mark lasts.
Item {
    id: header

    required property DecoraPalette colors
    required property ThemeClipCardContent content
    required property color accent

    // The tag's word and glyph: exact kinds get their own, any other kind shows upper-cased
    // without a glyph.
    readonly property string tagWord: content.clipType === "image" ? qsTr("IMG")
                                    : content.clipType === "text" ? qsTr("TXT")
                                    : ThemeText.upperCased(content.clipType)
    readonly property string tagGlyph: content.clipType === "image" ? qsTr("✦")
                                     : content.clipType === "text" ? qsTr("★") : ""

    signal copyRequested()

    implicitHeight: 32

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.5)
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 7

        Item {
            objectName: "cardTag"
            implicitWidth: tagRow.implicitWidth + 10
            implicitHeight: tagText.implicitHeight + 4

            ThemeShape {
                objectName: "cardTagFill"
                anchors.fill: parent
                radius: 3
                fillColor: header.accent
            }

            Row {
                id: tagRow
                anchors.centerIn: parent
                // A space of the word's font.
                spacing: 2

                Text {
                    id: tagText
                    objectName: "cardTagText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: header.tagWord
                    textFormat: Text.PlainText
                    font.family: "Inter"
                    font.pixelSize: 8
                    font.weight: Font.Black
                    color: "black"
                }

                // At 8 points the four-pointed star of the fonts that have it blurs into a "+":
                // it is drawn from the symbol font, as large as it needs to read as a star.
                Text {
                    objectName: "cardTagGlyph"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: text !== ""
                    text: header.tagGlyph
                    textFormat: Text.PlainText
                    font.family: header.content.clipType === "image" ? "Noto Sans Symbols2" : "Inter"
                    font.pixelSize: header.content.clipType === "image" ? 11 : 8
                    font.weight: header.content.clipType === "image" ? Font.Normal : Font.Black
                    color: "black"
                }
            }
        }

        ThemeCardSourceIcon {
            content: header.content
            size: 13
            opacity: 0.85
        }

        ThemeCardSourceName {
            text: header.content.sourceName
            font.family: "Inter"
            font.pixelSize: 11
            font.weight: Font.Bold
            color: header.accent
        }

        ThemeCardCopyButton {
            leftPadding: 6
            rightPadding: 6
            topPadding: 3
            bottomPadding: 3

            background: ThemeShape {
                objectName: "cardCopyPlate"
                radius: 3
                fillColor: ThemeMix.withAlpha(header.accent, header.content.copied ? 1 : 0.15)
                strokeColor: header.accent
                strokeWidth: 1
            }
            contentItem: Text {
                objectName: "cardCopyLabel"
                text: header.content.copied ? qsTr("OK!") : qsTr("CPY")
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.family: "Inter"
                font.pixelSize: 9
                font.weight: Font.Black
                color: header.content.copied ? "black" : header.accent
            }

            onClicked: header.copyRequested()
        }
    }

    Rectangle {
        objectName: "cardHeaderRule"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1.5
        color: header.accent
        antialiasing: true
    }
}
