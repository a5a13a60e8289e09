import QtQuick
import Quellbox

// The Hacker Terminal card below its title row: the clip's text in JetBrains Mono, its picture
// tinted green under dark scan-line bands ("[BINARY_STREAM]" until it is there), or its files;
// then a fade into black at the foot and the bracketed size badge over it.
ThemeCardBody {
    id: body

    required property color textColor

    readonly property HackerTerminalPalette colors: HackerTerminalPalette {}

    imageView: clipImage
    fileView: clipFiles
    textView: clipText
    objectName: "cardBody"

    ThemeClipImageView {
        id: clipImage
        objectName: "cardImage"
        anchors.fill: parent
        padding: 10
        placeholder: Component {
            ThemeCardImagePlaceholder {
                id: placeholderText
                readonly property HackerTerminalPalette colors: HackerTerminalPalette {}

                text: qsTr("[BINARY_STREAM]")
                font.family: "JetBrains Mono"
                font.pixelSize: 11
                font.weight: Font.Medium
                color: placeholderText.colors.dimGreen
            }
        }
        imageStyle: Component {
            Item {
                id: styled
                property url source

                // Multiplied, so the picture's dark pixels stay dark.
                ThemeClipPicture {
                    objectName: "cardPicture"
                    anchors.fill: parent
                    source: styled.source
                    multiplyColor: Qt.rgba(0.7, 1, 0.7, 1)
                }

                ThemePattern {
                    objectName: "cardPictureScanLines"
                    anchors.fill: parent
                    kind: ThemePattern.Bands
                    rowSpacing: 4
                    color: Qt.rgba(0, 0, 0, 0.2)
                    endColor: "transparent"
                }
            }
        }
    }

    // The card is black in either scheme, so the files take the dark scheme's label colours.
    ThemeClipFileView {
        id: clipFiles
        objectName: "cardFiles"
        anchors.fill: parent
        padding: 10
        schemeColors: SystemColors.inScheme(true)
    }

    ThemeClipText {
        id: clipText
        objectName: "cardText"
        anchors.fill: parent
        anchors.margins: 10
        badge: sizeBadge
        font: ThemeFonts.content("JetBrains Mono", 12)
        color: body.textColor
    }

    ThemeCardFade {
        height: 44
        bottomColor: Qt.rgba(0, 0, 0, 0.85)
    }

    Text {
        id: sizeBadge
        objectName: "cardBadge"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.leftMargin: 8
        anchors.bottomMargin: 8
        text: "[" + body.content.badgeText + "]"
        textFormat: Text.PlainText
        font.family: "JetBrains Mono"
        font.pixelSize: 9
        font.weight: Font.Bold
        color: body.colors.dimGreen
    }
}
