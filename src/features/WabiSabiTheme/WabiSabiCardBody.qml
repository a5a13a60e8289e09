import QtQuick
import Quellbox

// The Wabi-sabi card below its header: the clip's picture (rounded by 2, at 0.92; a light-ink
// spinner until it shows), its files, or its text in light serif with 5 between lines; over its
// foot a 38-high fade into the deeper paper and the size badge ("340 字", "12 KB") in mid ink.
ThemeCardBody {
    id: body

    required property WabiSabiPalette colors

    imageView: clipImage
    fileView: clipFiles
    textView: clipText

    ThemeClipImageView {
        id: clipImage
        objectName: "cardImage"
        anchors.fill: parent
        padding: 10
        placeholder: Component {
            ThemeCardImageSpinner {
                readonly property WabiSabiPalette colors: WabiSabiPalette {}
                color: colors.inkLight
            }
        }
        imageStyle: Component {
            ThemeClipPicture {
                objectName: "cardPicture"
                opacity: 0.92
                radius: 2
            }
        }
    }

    // The paper stays light in both schemes: its file names take the light scheme's colours.
    ThemeClipFileView {
        id: clipFiles
        objectName: "cardFiles"
        anchors.fill: parent
        padding: 10
        schemeColors: SystemColors.inScheme(false)
    }

    // As many whole lines as fit, the last one ending in an ellipsis when the text goes on.
    ThemeClipText {
        id: clipText
        objectName: "cardText"
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.topMargin: 8
        badge: sizeBadge
        font: body.colors.serif(12.5, Font.Light)
        color: ThemeMix.withAlpha(body.colors.inkDark, 0.85)
        lineSpacing: 5
    }

    ThemeShape {
        objectName: "cardFade"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 38
        fillGradient: ThemeGradient {
            start: Qt.point(0.5, 1)
            end: Qt.point(0.5, 0)
            colors: [ThemeMix.withAlpha(body.colors.paperDeep, 0.9), ThemeMix.withAlpha(body.colors.paperDeep, 0)]
        }
    }

    Text {
        id: sizeBadge
        objectName: "cardBadge"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.leftMargin: 10
        anchors.bottomMargin: 8
        text: body.content.badgeText
        textFormat: Text.PlainText
        // Regular: light, 9 px of serif never reaches the ink and reads below 4.5:1.
        font: body.colors.serif(9, Font.Normal)
        color: body.colors.inkMid
    }
}
