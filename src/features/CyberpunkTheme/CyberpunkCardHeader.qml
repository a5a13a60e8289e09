pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Quellbox

// The Cyberpunk card's header strip, 32 high on black at 0.5 inside a 1-point border of the
// accent at 0.5: the source application's icon tinted by the accent (the terminal symbol in the
// accent when the clip has no readable icon), "SYS." and the source name in spaced capitals,
// glowing while the card is selected, and the "CPY" button, which reads "ACK" in yellow while
// the clip is marked copied.
Rectangle {
    id: header

    required property ThemeClipCardContent content
    required property color accent
    // 0 … 1: the label's glow.
    required property real labelGlow

    readonly property CyberpunkPalette colors: CyberpunkPalette {}

    signal copyRequested()

    color: Qt.rgba(0, 0, 0, 0.5)
    border.width: 1
    border.color: ThemeMix.withAlpha(accent, 0.5)

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 8

        ThemeCardSourceIcon {
            id: icon
            content: header.content
            tint: header.accent
        }

        SystemSymbolIcon {
            objectName: "cardFallbackSymbol"
            visible: !icon.hasImage
            symbol: "terminal.fill"
            color: header.accent
            pointSize: 13
        }

        ThemeCardSourceName {
            text: ThemeText.upperCased("SYS." + header.content.sourceName)
            font.family: "JetBrains Mono"
            font.pixelSize: 11
            font.weight: Font.ExtraBold
            font.letterSpacing: 2
            color: header.accent

            ThemeTextShadow {
                objectName: "cardSourceNameGlow"
                anchors.fill: parent
                z: -1
                visible: header.labelGlow > 0
                radius: 3
                samples: 7
                color: ThemeMix.withAlpha(header.accent, header.labelGlow)
            }
        }

        ThemeCardCopyButton {
            leftPadding: 6
            rightPadding: 6
            topPadding: 2
            bottomPadding: 2

            background: Rectangle {
                objectName: "cardCopyBackground"
                color: Qt.rgba(0, 0, 0, 0.5)
                border.width: 1
                border.color: header.content.copied ? header.colors.neonYellow
                                                    : ThemeMix.withAlpha(header.accent, 0.5)
            }
            contentItem: Text {
                objectName: "cardCopyLabel"
                text: header.content.copied ? qsTr("ACK") : qsTr("CPY")
                textFormat: Text.PlainText
                font.family: "JetBrains Mono"
                font.pixelSize: 10
                font.weight: Font.Bold
                // At 0.9: the selected card's pink at 0.8 reads at only 3.9:1 on the button's black.
                color: header.content.copied ? header.colors.neonYellow : ThemeMix.withAlpha(header.accent, 0.9)
            }

            onClicked: header.copyRequested()
        }
    }
}
