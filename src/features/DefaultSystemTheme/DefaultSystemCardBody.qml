import QtQuick
import Quellbox

// The default card below its header, on the window colour: the clip's picture, its files or
// its text (monospaced, as many whole lines as fit above the fade, the last ending in "…" when
// the text goes on), then a fade into the window colour and the size badge.
ThemeCardBody {
    id: body

    readonly property color windowColor: SystemColors.windowBackground

    imageView: clipImage
    fileView: clipFiles
    textView: clipText

    // Reaches up under the header so that only its bottom corners show rounded.
    Rectangle {
        objectName: "cardContentBackground"
        anchors.fill: parent
        anchors.topMargin: -16
        radius: 16
        color: ThemeMix.withAlpha(body.windowColor, 0.9)
        antialiasing: true
    }

    Item {
        id: frame
        anchors.fill: parent
        anchors.margins: 8

        ThemeClipImageView {
            id: clipImage
            objectName: "cardImage"
            anchors.fill: parent
            padding: 8
            placeholder: Component {
                ThemeCardImagePlaceholder {
                    text: qsTr("Image")
                    font.family: "Inter"
                    font.pixelSize: 12
                    color: SystemColors.secondaryLabel
                }
            }
        }

        ThemeClipFileView {
            id: clipFiles
            objectName: "cardFiles"
            anchors.fill: parent
            padding: 8
        }

        // Whole lines only, down to the fade's top: a line is never cut through, and the fade
        // and the badge sit over the space below the last one.
        ThemeClipText {
            id: clipText
            objectName: "cardText"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: fade.y - frame.y
            badge: sizeBadge
            font: ThemeFonts.content("JetBrains Mono", 13)
            color: SystemColors.label
        }
    }

    ThemeCardFade {
        id: fade
        height: 32
        radius: 16
        bottomColor: body.windowColor
    }

    Text {
        id: sizeBadge
        objectName: "cardBadge"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.leftMargin: 12
        anchors.bottomMargin: 6
        text: body.content.badgeText
        textFormat: Text.PlainText
        font.family: "Inter"
        font.pixelSize: 11
        font.weight: Font.Medium
        color: SystemColors.secondaryLabel
    }
}
