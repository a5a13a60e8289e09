pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Quellbox

// The Hacker Terminal card's title row, 28 high on a dark green ground over a dim green rule:
// the accent marker, the source icon multiplied by the accent (only when the clip has a
// readable one: nothing takes its place otherwise), the prompt "> " and the source name
// upper-cased with a faint glow of the accent, and the square copy key at the trailing edge,
// "CP" in dim green, "OK" in bright green while the clip is marked copied.
Rectangle {
    id: header

    required property ThemeClipCardContent content
    required property color accent
    // The title glow's opacity.
    required property real titleGlow

    readonly property HackerTerminalPalette colors: HackerTerminalPalette {}

    signal copyRequested()

    objectName: "cardTitleRow"
    height: 28
    color: colors.titleGround

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 6

        Rectangle {
            objectName: "cardMarker"
            Layout.preferredWidth: 6
            Layout.preferredHeight: 12
            radius: 1
            antialiasing: true
            color: header.accent
        }

        ThemeCardSourceIcon {
            content: header.content
            size: 13
            // Multiplied, so the icon's dark pixels stay dark.
            tint: header.accent
        }

        // The glow lies under the title itself, which is drawn crisp on top.
        Item {
            Layout.fillWidth: true
            implicitHeight: title.implicitHeight

            ThemeCardSourceName {
                id: title
                objectName: "cardTitle"
                width: parent.width
                anchors.verticalCenter: parent.verticalCenter
                text: "> " + ThemeText.upperCased(header.content.sourceName)
                font.family: "JetBrains Mono"
                font.pixelSize: 11
                font.weight: Font.Bold
                font.letterSpacing: 1.5
                color: header.accent

                ThemeTextShadow {
                    objectName: "cardTitleGlow"
                    anchors.fill: parent
                    z: -1
                    radius: 3
                    samples: 7
                    color: ThemeMix.withAlpha(header.accent, header.titleGlow)
                }
            }
        }

        ThemeCardCopyButton {
            id: copyButton
            readonly property color tint: header.content.copied ? header.colors.matrixGreen : header.colors.dimGreen

            leftPadding: 5
            rightPadding: 5
            topPadding: 2
            bottomPadding: 2

            background: Rectangle {
                color: "black"

                // Centred on the key's edge.
                ThemeShape {
                    objectName: "cardCopyFrame"
                    anchors.fill: parent
                    radius: 2
                    strokeWidth: 1
                    strokeColor: copyButton.tint
                }
            }
            contentItem: Text {
                objectName: "cardCopyLabel"
                text: header.content.copied ? qsTr("OK") : qsTr("CP")
                textFormat: Text.PlainText
                font.family: "JetBrains Mono"
                font.pixelSize: 10
                font.weight: Font.Bold
                color: copyButton.tint
            }

            onClicked: header.copyRequested()
        }
    }

    Rectangle {
        objectName: "cardTitleRule"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: ThemeMix.withAlpha(header.colors.dimGreen, 0.5)
    }
}
