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
                Text {
                    readonly property CoquettePalette colors: CoquettePalette {}
                    objectName: "cardImagePlaceholder"
                    text: qsTr("♡")
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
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
            labelColor: SystemColors.inScheme(true).label
            secondaryLabelColor: SystemColors.inScheme(true).secondaryLabel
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

    Rectangle {
        objectName: "cardFade"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 40
        gradient: Gradient {
            GradientStop {
                position: 0
                color: ThemeMix.withAlpha(body.colors.nightBase, 0)
            }
            GradientStop {
                position: 1
                color: ThemeMix.withAlpha(body.colors.nightBase, 0.85)
            }
        }
    }

    Item {
        id: sizeBadge
        objectName: "cardBadge"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.leftMargin: 11
        anchors.bottomMargin: 9
        width: badgeText.implicitWidth + 14
        height: badgeText.implicitHeight + 4

        ThemeShape {
            objectName: "cardBadgePlate"
            anchors.fill: parent
            radius: 4
            fillColor: ThemeMix.withAlpha(body.colors.cherryDark, 0.85)
            strokeColor: ThemeMix.withAlpha(body.colors.roseDeep, 0.55)
            strokeWidth: 0.5
        }

        Text {
            id: badgeText
            objectName: "cardBadgeText"
            anchors.centerIn: parent
            text: body.content.badgeText
            textFormat: Text.PlainText
            font.family: "Inter"
            font.pixelSize: 9
            font.weight: Font.Medium
            font.italic: true
            // Whole, on the plate at 0.85 (the text at 0.7 on it at 0.7 read 3.7:1 as a colour):
            // drawn this small and italic, it reads 4.5:1 over a light picture only so.
            color: body.colors.blushLight
        }
    }
}
