import QtQuick
import Quellbox

// The Linear card below its header: the hairline divider, then the clip's text, picture (a
// small spinner until it is there) or files, inset by 12, fading out into the card's fill over
// the last 40 points, with the size badge in the bottom-leading corner. The card is dark in
// either scheme, so its hairline and file names take the dark scheme's colours.
ThemeCardBody {
    id: body

    required property color fill
    required property real cornerRadius

    imageView: clipImage
    fileView: clipFiles
    textView: clipText

    Rectangle {
        id: divider
        objectName: "cardDividerGround"
        anchors.left: parent.left
        anchors.right: parent.right
        height: 1
        color: Qt.rgba(1, 1, 1, 0.08)

        Rectangle {
            objectName: "cardDivider"
            anchors.fill: parent
            color: SystemColors.inScheme(true).separator
        }
    }

    Item {
        id: area
        objectName: "cardContentArea"
        anchors.top: divider.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        ThemeClipImageView {
            id: clipImage
            objectName: "cardImage"
            anchors.fill: parent
            padding: 12
            placeholder: Component {
                Item {
                    ThemeSpinner {
                        objectName: "cardImageSpinner"
                        anchors.centerIn: parent
                        implicitWidth: 16
                        implicitHeight: 16
                        color: SystemColors.inScheme(true).secondaryLabel
                    }
                }
            }
        }

        ThemeClipFileView {
            id: clipFiles
            objectName: "cardFiles"
            anchors.fill: parent
            padding: 12
            schemeColors: SystemColors.inScheme(true)
        }

        ThemeClipText {
            id: clipText
            objectName: "cardText"
            anchors.fill: parent
            anchors.margins: 12
            badge: sizeBadge
            font: ThemeFonts.content("Inter", 12)
            color: Qt.rgba(1, 1, 1, 0.65)
            lineSpacing: 4
        }

        ThemeShape {
            objectName: "cardFade"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 40
            topLeftRadius: 0
            topRightRadius: 0
            bottomLeftRadius: body.cornerRadius
            bottomRightRadius: body.cornerRadius
            fillGradient: ThemeGradient {
                start: Qt.point(0.5, 0)
                end: Qt.point(0.5, 1)
                // Whole fill over the lower half, where the badge stands: a light picture
                // under a half-faded fill left its white type at 1.7:1.
                colors: [ThemeMix.withAlpha(body.fill, 0), body.fill, body.fill]
            }
        }

        Text {
            id: sizeBadge
            objectName: "cardBadgeText"
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            anchors.leftMargin: 12
            anchors.bottomMargin: 10
            text: body.content.badgeText
            textFormat: Text.PlainText
            font.family: "Inter"
            font.pixelSize: 10
            font.weight: Font.Medium
            // 0.55, not 0.4: 5:1 on the card's fill, not 3.8:1.
            color: Qt.rgba(1, 1, 1, 0.55)
        }
    }
}
