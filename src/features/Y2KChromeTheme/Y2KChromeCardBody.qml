import QtQuick
import Quellbox

// The Y2K Chrome card below its divider, on navy at 0.4: the clip's picture (rounded by 6, a
// violet "◈" until it shows), its files or its pale text, 10 in from the sides and 8 from the
// top, then a fade into navy along the bottom and the accent badge capsule at the bottom left.
ThemeCardBody {
    id: body

    required property Y2KChromePalette colors
    required property color accent

    imageView: clipImage
    fileView: clipFiles
    textView: clipText

    Rectangle {
        objectName: "cardContentBackground"
        anchors.fill: parent
        color: ThemeMix.withAlpha(body.colors.navyBase, 0.4)
    }

    Item {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.topMargin: 8

        ThemeClipImageView {
            id: clipImage
            objectName: "cardImage"
            anchors.fill: parent
            padding: 10
            // Inter has no "◈" (nor a thin weight of the fallback that draws it). The image view
            // makes the placeholder in its own context, so its violet at 0.5 is written out here.
            placeholder: Component {
                ThemeCardImagePlaceholder {
                    text: qsTr("◈")
                    font.family: "Inter"
                    font.pixelSize: 28
                    font.weight: Font.Thin
                    color: Qt.rgba(0.55, 0.55, 0.97, 0.5)
                }
            }
            imageStyle: Component {
                ThemeClipPicture {
                    objectName: "cardPicture"
                    radius: 6
                }
            }
        }

        // The card is navy in either scheme: its file names take the dark scheme's colours.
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
            color: ThemeMix.withAlpha(body.colors.lightText, 0.8)
        }
    }

    ThemeCardFade {
        height: 36
        bottomColor: ThemeMix.withAlpha(body.colors.navyBase, 0.9)
    }

    ThemeCardBadge {
        id: sizeBadge
        anchors.leftMargin: 10
        anchors.bottomMargin: 8
        text: body.content.badgeText
        font.family: "Inter"
        font.pixelSize: 9
        font.weight: Font.DemiBold
        textColor: body.colors.readable(body.accent)

        ThemeShape {
            objectName: "cardBadgeCapsule"
            anchors.fill: parent
            shape: ThemeShape.Capsule
            fillColor: ThemeMix.withAlpha(body.accent, 0.12)
            strokeColor: ThemeMix.withAlpha(body.accent, 0.3)
            strokeWidth: 0.5
        }
    }
}
