import QtQuick
import Quellbox

// The Sanriocore card below its star strip: the clip's picture (rounded by 10, a "🌸" until it
// shows), its files or its plum text, then a pastel fade rising 40 from the bottom and the size
// badge, plum on a pastel rose capsule, at the bottom left.
ThemeCardBody {
    id: body

    required property SanriocorePalette colors
    // Where the fade starts at the bottom: the card's look (lavender when selected).
    property color fadeColor: ThemeMix.withAlpha(colors.petalPink, 0.8)

    imageView: clipImage
    fileView: clipFiles
    textView: clipText

    Item {
        id: frame
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 8

        ThemeClipImageView {
            id: clipImage
            objectName: "cardImage"
            anchors.fill: parent
            padding: 10
            placeholder: Component {
                ThemeCardImagePlaceholder {
                    text: qsTr("🌸")
                    font: ThemeFonts.content("Inter", 30)
                }
            }
            imageStyle: Component {
                ThemeClipPicture {
                    objectName: "cardPicture"
                    radius: 10
                }
            }
        }

        // The card stays pastel in both schemes: its file names take the light scheme's colours.
        ThemeClipFileView {
            id: clipFiles
            objectName: "cardFiles"
            anchors.fill: parent
            padding: 10
            schemeColors: SystemColors.inScheme(false)
        }

        // As many lines as fit, the last one ending in an ellipsis when the text goes on.
        ThemeClipText {
            id: clipText
            objectName: "cardText"
            anchors.fill: parent
            badge: sizeBadge
            font: ThemeFonts.content("Inter", 12)
            color: body.colors.cardPlum
        }
    }

    ThemeShape {
        objectName: "cardFade"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 40
        fillGradient: ThemeGradient {
            start: Qt.point(0.5, 1)
            end: Qt.point(0.5, 0)
            colors: [body.fadeColor, ThemeMix.withAlpha(body.fadeColor, 0)]
        }
    }

    ThemeCardBadge {
        id: sizeBadge
        anchors.leftMargin: 12
        anchors.bottomMargin: 9
        horizontalPadding: 7
        text: body.content.badgeText
        font.family: "Inter"
        font.pixelSize: 9
        font.weight: Font.Bold
        // White on the pastel rose would not read: a deep plum does, and keeps the rose.
        textColor: body.colors.badgePlum

        ThemeShape {
            objectName: "cardBadgeCapsule"
            anchors.fill: parent
            shape: ThemeShape.Capsule
            fillColor: ThemeMix.withAlpha(body.colors.roseAccent, 0.75)
        }
    }
}
