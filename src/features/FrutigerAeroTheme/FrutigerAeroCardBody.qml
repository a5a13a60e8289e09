import QtQuick
import Quellbox

// The Frutiger Aero card below its header: the clip's text in ink blue, its picture (rounded by
// 6 over a faint blue shadow; a sky-blue spinner until it is there) or its files, then an ice
// blue fade over the bottom 40 points and the frosted size badge in the bottom-leading corner,
// both over whatever the content shows there.
ThemeCardBody {
    id: body

    required property FrutigerAeroPalette colors
    property color accent: colors.skyBlue

    imageView: clipImage
    fileView: clipFiles
    textView: clipText

    ThemeClipImageView {
        id: clipImage
        objectName: "cardImage"
        anchors.fill: parent
        padding: 10
        // Both made by the image view, outside this file's scope: they bring their own palette.
        placeholder: Component {
            ThemeCardImageSpinner {
                readonly property FrutigerAeroPalette colors: FrutigerAeroPalette {}
                color: colors.skyBlue
            }
        }
        imageStyle: Component {
            ThemeCardShadowedPicture {
                readonly property FrutigerAeroPalette colors: FrutigerAeroPalette {}
                radius: 6
                shadowOffset: 2
                shadowColor: ThemeMix.withAlpha(colors.deepBlue, 0.15)
            }
        }
    }

    // The card stays pale in either scheme, so its file names keep the light scheme's colours.
    ThemeClipFileView {
        id: clipFiles
        objectName: "cardFiles"
        anchors.fill: parent
        padding: 10
        schemeColors: SystemColors.inScheme(false)
    }

    ThemeClipText {
        id: clipText
        objectName: "cardText"
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.topMargin: 8
        badge: sizeBadge
        lineSpacing: 3
        font: ThemeFonts.content("Inter", 13)
        color: body.colors.inkBlue
    }

    ThemeShape {
        objectName: "cardFade"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 40
        fillGradient: ThemeGradient {
            start: Qt.point(0.5, 1)
            end: Qt.point(0.5, 0)
            colors: [ThemeMix.withAlpha(body.colors.iceBlue, 0.9), ThemeMix.withAlpha(body.colors.iceBlue, 0)]
        }
    }

    ThemeCardBadge {
        id: sizeBadge
        anchors.leftMargin: 10
        anchors.bottomMargin: 8
        horizontalPadding: 8
        verticalPadding: 3
        text: body.content.badgeText
        font.family: "Inter"
        font.pixelSize: 10
        font.weight: Font.DemiBold
        textColor: body.colors.deepBlueText

        ThemeShadow {
            anchors.fill: parent
            radius: height / 2
            blurRadius: 2
            offsetY: 1
            color: Qt.rgba(0, 0, 0, 0.08)
        }

        // White frost under the tint, so a dark picture does not show through the badge.
        ThemeShape {
            objectName: "cardBadgeFrost"
            anchors.fill: parent
            shape: ThemeShape.Capsule
            fillColor: Qt.rgba(1, 1, 1, 0.85)
        }

        ThemeShape {
            objectName: "cardBadgeCapsule"
            anchors.fill: parent
            shape: ThemeShape.Capsule
            fillGradient: ThemeGradient {
                start: Qt.point(0, 0)
                end: Qt.point(1, 1)
                colors: [Qt.rgba(1, 1, 1, 0.85), ThemeMix.withAlpha(body.colors.aqua, 0.4)]
            }
            strokeColor: ThemeMix.withAlpha(body.accent, 0.4)
            strokeWidth: 1
        }
    }
}
