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
            Item {
                ThemeSpinner {
                    objectName: "cardImageSpinner"
                    anchors.centerIn: parent
                    color: SystemColors.secondaryLabel
                }
            }
        }
        imageStyle: Component {
            Item {
                id: picture
                property url source

                ThemeShadow {
                    anchors.fill: parent
                    radius: 10
                    blurRadius: 4
                    color: Qt.rgba(0, 0, 0, 0.08)
                }

                ThemeClipPicture {
                    objectName: "cardPicture"
                    anchors.fill: parent
                    source: picture.source
                    radius: 10
                }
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

    Item {
        id: sizeBadge
        objectName: "cardBadge"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.leftMargin: 10
        anchors.bottomMargin: 10
        width: badgeText.implicitWidth + 16
        height: badgeText.implicitHeight + 6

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

        Text {
            id: badgeText
            objectName: "cardBadgeText"
            anchors.centerIn: parent
            text: body.content.badgeText
            textFormat: Text.PlainText
            font.family: "Inter"
            font.pointSize: ThemeText.pointSize(10.5)
            font.weight: Font.Medium
            color: body.primary(0.75)
        }
    }
}
