import QtQuick
import Quellbox

// The Skeuomorphic card's paper under the leather band: faint rules every 18 points from 20
// below its top, the clip's text in Noto Serif ink, its picture (rounded by 4 over a soft
// shadow; a spinner until it is there) or its files, a fade of the paper over its lowest 40
// points, and the stamped size badge in the lower-left corner.
Item {
    id: paper

    required property var clipRecord
    required property ThemeClipCardContent content

    readonly property color ink: Qt.rgba(0.18, 0.12, 0.06, 1)
    readonly property color badgeBrown: Qt.rgba(0.55, 0.38, 0.22, 1)
    // The badge's brown a shade deeper and whole, for 5.5:1 on the paper (2.6:1 at 0.7).
    readonly property color badgeInk: "#775230"

    // Lines at 20 + 18k while they lie above the paper's bottom edge.
    ThemePattern {
        objectName: "cardRules"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: Math.max(0, parent.height - 20)
        kind: ThemePattern.Lines
        rowSpacing: 18
        lineWidth: 0.5
        color: Qt.rgba(0.7, 0.65, 0.55, 0.25)
    }

    // Each view gets the clip only when it is of its kind, so the others load nothing.
    ThemeClipImageView {
        objectName: "cardImage"
        anchors.fill: parent
        visible: paper.content.isImage
        clipRecord: paper.content.isImage ? paper.clipRecord : undefined
        padding: 10
        placeholder: Component {
            Item {
                ThemeSpinner {
                    objectName: "cardImageSpinner"
                    anchors.centerIn: parent
                    color: SystemColors.inScheme(false).secondaryLabel
                }
            }
        }
        imageStyle: Component {
            Item {
                id: picture
                property url source

                ThemeShadow {
                    anchors.fill: parent
                    radius: 4
                    blurRadius: 3
                    offsetX: 1
                    offsetY: 2
                    color: Qt.rgba(0, 0, 0, 0.15)
                }

                ThemeClipPicture {
                    objectName: "cardPicture"
                    anchors.fill: parent
                    source: picture.source
                    radius: 4
                }
            }
        }
    }

    // The paper is light in either scheme, so the files keep the light scheme's label colours.
    ThemeClipFileView {
        objectName: "cardFiles"
        anchors.fill: parent
        visible: paper.content.isFile
        clipRecord: paper.content.isFile ? paper.clipRecord : undefined
        padding: 10
        labelColor: SystemColors.inScheme(false).label
        secondaryLabelColor: SystemColors.inScheme(false).secondaryLabel
    }

    // As many whole lines as fit, 4 points apart beyond the font's own spacing, the last one
    // ending in an ellipsis when the text goes on.
    ThemeClipText {
        objectName: "cardText"
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.topMargin: 8
        visible: !paper.content.isImage && !paper.content.isFile
        text: visible ? paper.content.bodyText : ""
        continues: visible && paper.content.bodyTextContinues
        badge: sizeBadge
        font: ThemeFonts.content("Noto Serif", 12.5)
        color: paper.ink
        lineSpacing: 4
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
            colors: [Qt.rgba(0.94, 0.9, 0.82, 0.9), Qt.rgba(0.94, 0.9, 0.82, 0)]
        }
    }

    Item {
        id: sizeBadge
        objectName: "cardBadge"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.leftMargin: 10
        anchors.bottomMargin: 8
        width: badgeText.implicitWidth + 2 * 6
        height: badgeText.implicitHeight + 2 * 2

        Text {
            id: badgeText
            objectName: "cardBadgeText"
            anchors.centerIn: parent
            text: paper.content.badgeText
            textFormat: Text.PlainText
            font.family: "Inter"
            font.pixelSize: 9
            font.weight: Font.Bold
            color: paper.badgeInk
        }

        // Centred on the edge.
        ThemeShape {
            objectName: "cardBadgeRim"
            anchors.fill: parent
            radius: 2
            strokeColor: ThemeMix.withAlpha(paper.badgeBrown, 0.4)
            strokeWidth: 1
        }
    }
}
