import QtQuick
import Quellbox

// The Brutalism card below its header: the clip's picture (under a 2-point ink stroke), its
// files or its text in Inter Medium, then a fade into the cream and the yellow size badge.
ThemeCardBody {
    id: body

    readonly property BrutalismPalette colors: BrutalismPalette {}

    imageView: clipImage
    fileView: clipFiles
    textView: clipText
    objectName: "cardBody"

    ThemeClipImageView {
        id: clipImage
        objectName: "cardImage"
        anchors.fill: parent
        padding: 8
        placeholder: Component {
            ThemeCardImagePlaceholder {
                text: qsTr("[NO IMAGE]")
                font.family: "Inter"
                font.weight: Font.Black
                font.pixelSize: 11
                color: "black"
            }
        }
        imageStyle: Component {
            Item {
                id: styled
                property url source

                Image {
                    objectName: "cardPicture"
                    anchors.fill: parent
                    source: styled.source
                    // Decoded already (off the main thread): drawn in the frame the picture arrives.
                    asynchronous: false
                    smooth: true
                    mipmap: true
                    sourceSize.width: Math.ceil(width * Screen.devicePixelRatio)
                    sourceSize.height: Math.ceil(height * Screen.devicePixelRatio)
                }
                // Centred on the picture's edge: one point over it, one beside it.
                ThemeShape {
                    objectName: "cardPictureStroke"
                    anchors.fill: parent
                    strokeWidth: 2
                    strokeColor: "black"
                }
            }
        }
    }

    // The paper is cream in either scheme, so the files keep the light scheme's label colours.
    ThemeClipFileView {
        id: clipFiles
        objectName: "cardFiles"
        anchors.fill: parent
        padding: 8
        schemeColors: SystemColors.inScheme(false)
    }

    // As many whole lines as fit above the badge, the last one ending in an ellipsis when the
    // text goes on: no line runs under the badge or half into the fade.
    ThemeClipText {
        id: clipText
        objectName: "cardText"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: sizeBadge.top
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.topMargin: 8
        anchors.bottomMargin: 4
        badge: sizeBadge
        font: ThemeFonts.content("Inter", 13, Font.Medium)
        color: body.colors.inkBlack
    }

    ThemeCardFade {
        height: 36
        bottomColor: ThemeMix.withAlpha(body.colors.cream, 0.95)
    }

    BrutalismLabelBox {
        id: sizeBadge
        objectName: "cardBadge"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.leftMargin: 8
        anchors.bottomMargin: 8
        text: body.content.badgeText
        pixelSize: 9
        textColor: body.colors.inkBlack
        fillColor: body.colors.punchYellow
        strokeWidth: 1.5
        strokeColor: body.colors.inkBlack
    }
}
