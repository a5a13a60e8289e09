import QtQuick
import Quellbox

// The Steampunk card below its header band: the clip's picture in sepia (a framed-picture
// symbol until it is there), its files or its serif text, 10 in from every side; across the
// foot a fade 40 high into the paper, and over it the serif size badge in the lower-left corner.
ThemeCardBody {
    id: body

    // The card's corner radius, which the fade's lower corners follow.
    property real radius: 6

    readonly property SteampunkPalette colors: SteampunkPalette {}

    imageView: clipImage
    fileView: clipFiles
    textView: clipText

    Item {
        id: area
        objectName: "cardContentArea"
        anchors.fill: parent
        anchors.margins: 10

        ThemeClipImageView {
            id: clipImage
            objectName: "cardImage"
            anchors.fill: parent
            padding: 8
            placeholder: Component {
                Item {
                    id: placeholder
                    objectName: "cardImagePlaceholder"

                    readonly property SteampunkPalette colors: SteampunkPalette {}

                    SystemSymbolIcon {
                        objectName: "cardImagePlaceholderSymbol"
                        anchors.centerIn: parent
                        symbol: "photo.artframe"
                        pointSize: 24
                        color: ThemeMix.withAlpha(placeholder.colors.ink, 0.5)
                    }
                }
            }
            // Sepia: each channel multiplied by the tint, the alpha kept.
            imageStyle: Component {
                ThemeClipPicture {
                    id: sepia
                    readonly property SteampunkPalette colors: SteampunkPalette {}
                    objectName: "cardPicture"
                    multiplyColor: sepia.colors.sepia
                }
            }
        }

        // The paper is light in either scheme: the files keep the light scheme's label colours.
        ThemeClipFileView {
            id: clipFiles
            objectName: "cardFiles"
            anchors.fill: parent
            padding: 8
            schemeColors: SystemColors.inScheme(false)
        }

        // As many lines as fit, 2 points apart beyond the font's own spacing, the last one
        // ending in an ellipsis when the text goes on.
        ThemeClipText {
            id: clipText
            objectName: "cardText"
            anchors.fill: parent
            badge: sizeBadge
            font: ThemeFonts.content("Noto Serif", 13, Font.Medium)
            color: body.colors.ink
            lineSpacing: 2
        }
    }

    ThemeShape {
        objectName: "cardFade"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 40
        topLeftRadius: 0
        topRightRadius: 0
        bottomLeftRadius: body.radius
        bottomRightRadius: body.radius
        fillGradient: ThemeGradient {
            start: Qt.point(0, 0)
            end: Qt.point(0, 1)
            colors: [ThemeMix.withAlpha(body.colors.paper, 0), body.colors.paper]
        }
    }

    Text {
        id: sizeBadge
        objectName: "cardBadge"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.leftMargin: 12
        anchors.bottomMargin: 8
        width: Math.min(implicitWidth, body.width - 24)
        text: body.content.badgeText
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.family: "Noto Serif"
        font.pixelSize: 11
        font.weight: Font.Bold
        // At 0.75, not 0.6: 5.4:1 on the parchment, not 3.6:1.
        color: ThemeMix.withAlpha(body.colors.ink, 0.75)
    }
}
