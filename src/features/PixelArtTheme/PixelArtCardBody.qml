import QtQuick
import Quellbox

// The Pixel Art card's content box under the title strip: grey under a 3-point black border,
// holding the clip's text in JetBrains Mono, its picture drawn in sharp cells ("IMG" until it is
// there) or its files, all 8 in, then a stepped fade (bands of 8, 8 and 24 in the grey at 0.3,
// 0.6 and 1) and the white size badge 8 from the left and bottom edges.
ThemeCardBody {
    id: body

    readonly property color grey: Qt.rgba(0.9, 0.9, 0.9, 1)

    imageView: clipImage
    fileView: clipFiles
    textView: clipText
    objectName: "cardBody"

    Rectangle {
        anchors.fill: parent
        color: body.grey
    }

    ThemeClipImageView {
        id: clipImage
        objectName: "cardImage"
        anchors.fill: parent
        padding: 8
        placeholder: Component {
            ThemeCardImagePlaceholder {
                text: qsTr("IMG")
                font.family: "JetBrains Mono"
                font.weight: Font.Bold
                font.pixelSize: 16
                color: "black"
            }
        }
        // Nearest-neighbour: a small picture grows into sharp cells. It asks for no more than
        // its fitted size, and the picture is only ever shrunk to that, never enlarged.
        imageStyle: Component {
            Image {
                objectName: "cardPicture"
                // Decoded already (off the main thread): drawn in the frame the picture arrives.
                asynchronous: false
                smooth: false
                mipmap: false
                sourceSize.width: Math.ceil(width * Screen.devicePixelRatio)
                sourceSize.height: Math.ceil(height * Screen.devicePixelRatio)
            }
        }
    }

    // The box is grey in either scheme, so the files keep the light scheme's label colours.
    ThemeClipFileView {
        id: clipFiles
        objectName: "cardFiles"
        anchors.fill: parent
        padding: 8
        schemeColors: SystemColors.inScheme(false)
    }

    // As many whole lines as fit, the last one ending in an ellipsis when the text goes on.
    ThemeClipText {
        id: clipText
        objectName: "cardText"
        anchors.fill: parent
        anchors.margins: 8
        badge: sizeBadge
        font: ThemeFonts.content("JetBrains Mono", 11)
        color: "black"
    }

    Column {
        objectName: "cardFade"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        Rectangle {
            objectName: "cardFadeBand"
            width: parent.width
            height: 8
            color: ThemeMix.withAlpha(body.grey, 0.3)
        }

        Rectangle {
            objectName: "cardFadeBand"
            width: parent.width
            height: 8
            color: ThemeMix.withAlpha(body.grey, 0.6)
        }

        Rectangle {
            objectName: "cardFadeBand"
            width: parent.width
            height: 24
            color: body.grey
        }
    }

    PixelArtLabelBox {
        id: sizeBadge
        objectName: "cardBadge"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.leftMargin: 8
        anchors.bottomMargin: 8
        text: body.content.badgeText
    }

    Rectangle {
        objectName: "cardBodyBorder"
        anchors.fill: parent
        color: "transparent"
        border.width: 3
        border.color: "black"
    }
}
