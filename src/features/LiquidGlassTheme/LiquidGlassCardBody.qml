import QtQuick
import Quellbox

// The Liquid Glass card below its header: the clip's picture (rounded by 10, with a faint
// shadow; a spinner until it is there), its files, or its text, with the size badge, a small
// frosted capsule with a white hairline, over the bottom-leading corner.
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
        padding: 10
        placeholder: Component {
            ThemeCardImageSpinner {
                color: SystemColors.secondaryLabel
            }
        }
        imageStyle: Component {
            ThemeCardShadowedPicture {
                radius: 10
                shadowColor: Qt.rgba(0, 0, 0, 0.08)
            }
        }
    }

    ThemeClipFileView {
        id: clipFiles
        objectName: "cardFiles"
        anchors.fill: parent
        padding: 10
    }

    ThemeClipText {
        id: clipText
        objectName: "cardText"
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        badge: sizeBadge
        font: ThemeFonts.content("Inter", 13)
        // 0.7, not 0.65: 4.4:1 on the dark glass where a compositor shows the desktop through.
        color: body.primary(0.7)
        lineSpacing: 2.5
    }

    ThemeCardBadge {
        id: sizeBadge
        anchors.leftMargin: 10
        anchors.bottomMargin: 10
        horizontalPadding: 8
        verticalPadding: 3
        text: body.content.badgeText
        font.family: "Inter"
        font.pointSize: ThemeText.pointSize(10.5)
        font.weight: Font.Medium
        textColor: body.primary(0.75)

        ThemeMaterial {
            objectName: "cardBadgeCapsule"
            anchors.fill: parent
            material: ThemeMaterial.UltraThin
            shape: ThemeShape.Capsule
            // Nearly whole (white, or dark in the dark scheme), so the size reads over any
            // picture: the thin frost alone left it at 1.5:1 over a white one.
            fillColor: ColorScheme.effectiveDark ? Qt.rgba(0, 0, 0, 0.85) : Qt.rgba(1, 1, 1, 0.85)
            strokeColor: Qt.rgba(1, 1, 1, 0.4)
            strokeWidth: 0.5
        }
    }
}
