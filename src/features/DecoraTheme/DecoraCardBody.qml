import QtQuick
import Quellbox

// The Decora card below its header, on black at 0.25: the clip's picture (rounded by 4, a "✦" in
// the accent until it shows), its files or its text in white, then a fade into the card's
// colour along the bottom and the size badge, outlined in the accent, at the bottom left. The
// card is near-black in either scheme, so its file names take the dark scheme's label colours.
ThemeCardBody {
    id: body

    required property DecoraPalette colors
    required property color accent

    imageView: clipImage
    fileView: clipFiles
    textView: clipText

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.25)
    }

    Item {
        id: frame
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.topMargin: 8

        ThemeClipImageView {
            id: clipImage
            objectName: "cardImage"
            anchors.fill: parent
            padding: 10
            imageStyle: Component {
                ThemeClipPicture {
                    objectName: "cardPicture"
                    radius: 4
                }
            }
        }

        // The image view's placeholder, drawn here in the card's own context, where the accent is.
        ThemeCardImagePlaceholder {
            anchors.fill: clipImage
            anchors.margins: clipImage.padding
            visible: clipImage.visible && !clipImage.hasImage
            text: qsTr("✦")
            font.family: "Inter"
            font.pixelSize: 28
            font.weight: Font.Black
            color: ThemeMix.withAlpha(body.accent, 0.6)
        }

        ThemeClipFileView {
            id: clipFiles
            objectName: "cardFiles"
            anchors.fill: parent
            padding: 10
            schemeColors: SystemColors.inScheme(true)
        }

        // As many lines as fit, the last one ending in an ellipsis when the text goes on.
        ThemeClipText {
            id: clipText
            objectName: "cardText"
            anchors.fill: parent
            badge: sizeBadge
            font: ThemeFonts.content("Inter", 12)
            color: Qt.rgba(1, 1, 1, 0.85)
        }
    }

    ThemeCardFade {
        height: 36
        bottomColor: body.colors.cardBase
    }

    ThemeCardBadge {
        id: sizeBadge
        anchors.leftMargin: 10
        anchors.bottomMargin: 8
        text: body.content.badgeText
        font.family: "Inter"
        font.pixelSize: 9
        font.weight: Font.Bold
        textColor: body.accent

        ThemeShape {
            objectName: "cardBadgePlate"
            anchors.fill: parent
            radius: 3
            fillColor: ThemeMix.withAlpha(body.accent, 0.12)
            strokeColor: ThemeMix.withAlpha(body.accent, 0.5)
            strokeWidth: 0.5
        }
    }
}
