import QtQuick
import Quellbox

// The Glassmorphism card below its header: the clip's picture (rounded, with a faint shadow; a
// spinner until it is there), its files, or its text, with the size badge, a small white
// capsule, over the bottom-leading corner.
ThemeCardBody {
    id: body

    imageView: clipImage
    fileView: clipFiles
    textView: clipText

    function primary(opacity) {
        return ThemeMix.withAlpha(SystemColors.label, SystemColors.label.a * opacity)
    }

    ThemeClipImageView {
        id: clipImage
        objectName: "cardImage"
        anchors.fill: parent
        padding: 12
        placeholder: Component {
            ThemeCardImageSpinner {
                color: SystemColors.secondaryLabel
            }
        }
        imageStyle: Component {
            ThemeCardShadowedPicture {
                radius: 8
                shadowColor: Qt.rgba(0, 0, 0, 0.1)
            }
        }
    }

    ThemeClipFileView {
        id: clipFiles
        objectName: "cardFiles"
        anchors.fill: parent
        padding: 12
        // Stronger than the scheme's secondary type, which reads at 4.5:1 at best on the glass.
        secondaryLabelColor: body.primary(0.75)
    }

    // As many whole lines as fit above the badge, three points apart beyond the font's own
    // spacing, the last one ending in an ellipsis when the text goes on: the translucent badge
    // never lies over text.
    ThemeClipText {
        id: clipText
        objectName: "cardText"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: sizeBadge.top
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.bottomMargin: 4
        badge: sizeBadge
        font: ThemeFonts.content("Inter", 14)
        // 0.75, not 0.7: 4.4:1 where the frost is lightest.
        color: body.primary(0.75)
        lineSpacing: 3
    }

    Rectangle {
        id: sizeBadge
        objectName: "cardBadge"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.leftMargin: 12
        anchors.bottomMargin: 12
        width: badgeText.implicitWidth + 16
        height: badgeText.implicitHeight + 8
        radius: height / 2
        // Nearly whole (white, or dark in the dark scheme) and the words stronger, so the size
        // reads over any picture: at white 0.2 it read at 1.4:1 over a black one.
        readonly property real shade: ColorScheme.effectiveDark ? 0 : 1
        color: Qt.rgba(shade, shade, shade, 0.85)
        antialiasing: true

        Text {
            id: badgeText
            objectName: "cardBadgeText"
            anchors.centerIn: parent
            text: body.content.badgeText
            textFormat: Text.PlainText
            font.family: "Inter"
            font.pixelSize: 11
            font.weight: Font.Medium
            color: body.primary(0.75)
        }
    }
}
