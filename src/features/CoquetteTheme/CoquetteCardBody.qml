import QtQuick
import Quellbox

// The Coquette card below its lace rule: the clip's picture (rounded by 7, a mauve "♡" until it
// shows), its files or its italic cream text, then a fade into the night colour along the
// bottom and the size badge at the bottom left.
ThemeCardBody {
    id: body

    required property CoquettePalette colors

    imageView: clipImage
    fileView: clipFiles
    textView: clipText

    Item {
        id: frame
        anchors.fill: parent
        anchors.leftMargin: 11
        anchors.rightMargin: 11
        anchors.topMargin: 6

        ThemeClipImageView {
            id: clipImage
            objectName: "cardImage"
            anchors.fill: parent
            padding: 8
            placeholder: Component {
                ThemeCardImagePlaceholder {
                    readonly property CoquettePalette colors: CoquettePalette {}
                    text: qsTr("♡")
                    font.family: "Inter"
                    font.pixelSize: 30
                    color: ThemeMix.withAlpha(colors.dustyMauve, 0.5)
                }
            }
            imageStyle: Component {
                ThemeClipPicture {
                    objectName: "cardPicture"
                    radius: 7
                }
            }
        }

        // The cherry tile is dark in either scheme: the file names take the dark scheme's colours.
        ThemeClipFileView {
            id: clipFiles
            objectName: "cardFiles"
            anchors.fill: parent
            padding: 8
            schemeColors: SystemColors.inScheme(true)
        }

        // As many whole lines as fit above the badge, the last one ending in an ellipsis when
        // the text goes on: no line runs under the badge.
        ThemeClipText {
            id: clipText
            objectName: "cardText"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: Math.max(0, sizeBadge.y - frame.y - 4)
            badge: sizeBadge
            font: {
                const italic = ThemeFonts.content("Inter", 12, Font.Light)
                italic.italic = true
                return italic
            }
            color: ThemeMix.withAlpha(body.colors.creamText, 0.88)
        }
    }

    ThemeCardFade {
        height: 40
        bottomColor: ThemeMix.withAlpha(body.colors.nightBase, 0.85)
    }

    ThemeCardBadge {
        id: sizeBadge
        anchors.leftMargin: 11
        anchors.bottomMargin: 9
        horizontalPadding: 7
        text: body.content.badgeText
        font.family: "Inter"
        font.pixelSize: 9
        font.weight: Font.Medium
        font.italic: true
        // Whole, on the plate at 0.85 (the text at 0.7 on it at 0.7 read 3.7:1 as a colour):
        // drawn this small and italic, it reads 4.5:1 over a light picture only so.
        textColor: body.colors.blushLight

        ThemeShape {
            objectName: "cardBadgePlate"
            anchors.fill: parent
            radius: 4
            fillColor: ThemeMix.withAlpha(body.colors.cherryDark, 0.85)
            strokeColor: ThemeMix.withAlpha(body.colors.roseDeep, 0.55)
            strokeWidth: 0.5
        }
    }
}
