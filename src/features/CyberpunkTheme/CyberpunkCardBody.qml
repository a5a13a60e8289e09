import QtQuick
import Quellbox

// The Cyberpunk card below its header, on black at 0.4: inside a 12-point margin the clip's
// monospaced text, its picture under scan bands ("[IMG_DATA_WAIT]" in pink until there is one)
// or its files; over them a fade to black at the bottom and the yellow "DAT_SIZE: " badge.
ThemeCardBody {
    id: body

    required property color textColor

    readonly property CyberpunkPalette colors: CyberpunkPalette {}

    imageView: clipImage
    fileView: clipFiles
    textView: clipText
    objectName: "cardBody"

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.4)
    }

    Item {
        anchors.fill: parent
        anchors.margins: 12

        ThemeClipImageView {
            id: clipImage
            objectName: "cardImage"
            anchors.fill: parent
            padding: 12
            placeholder: Component {
                Item {
                    id: waiting
                    readonly property CyberpunkPalette colors: CyberpunkPalette {}

                    Text {
                        objectName: "cardImagePlaceholder"
                        anchors.centerIn: parent
                        text: qsTr("[IMG_DATA_WAIT]")
                        textFormat: Text.PlainText
                        font.family: "JetBrains Mono"
                        font.pixelSize: 12
                        font.weight: Font.Bold
                        color: waiting.colors.neonPink
                    }
                }
            }
            imageStyle: Component {
                CyberpunkScannedPicture {}
            }
        }

        // The plate is dark in either scheme: the file names take the dark scheme's colours.
        ThemeClipFileView {
            id: clipFiles
            objectName: "cardFiles"
            anchors.fill: parent
            padding: 12
            schemeColors: SystemColors.inScheme(true)
        }

        ThemeClipText {
            id: clipText
            objectName: "cardText"
            anchors.fill: parent
            badge: sizeBadge
            font: ThemeFonts.content("JetBrains Mono", 13, Font.Medium)
            color: body.textColor
        }
    }

    ThemeCardFade {
        height: 48
        bottomColor: Qt.rgba(0, 0, 0, 0.9)
    }

    ThemeCardBadge {
        id: sizeBadge
        anchors.leftMargin: 12
        anchors.bottomMargin: 10
        text: qsTr("DAT_SIZE: ") + body.content.badgeText
        font.family: "JetBrains Mono"
        font.pixelSize: 10
        font.weight: Font.Bold
        textColor: body.colors.neonYellow

        ThemeShadow {
            anchors.fill: parent
            blurRadius: 2
            color: ThemeMix.withAlpha(body.colors.neonYellow, 0.5)
        }

        Rectangle {
            objectName: "cardBadgeBox"
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.7)
            border.width: 1
            border.color: body.colors.neonYellow
        }
    }
}
