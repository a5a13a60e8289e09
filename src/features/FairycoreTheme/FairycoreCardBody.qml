import QtQuick
import Quellbox

// The Fairycore card below its dotted rule: the clip's picture (rounded by 8, a "🍄" until it
// shows), its files or its rosewater text, then a fade into the card's fill along the bottom
// and the capsule badge at the bottom left.
ThemeCardBody {
    id: body

    required property FairycorePalette colors
    required property color fillColor
    required property color badgeColor
    // Where its texts are drawn, in its own terms: the text's lines above the last as one box
    // (none for a text of one line: above it lies only the padding), then the last line; or the
    // block of file rows.
    readonly property var textBoxes: {
        if (clipText.visible && clipText.shownLineCount > 0) {
            const last = clipText.lastLineRect
            const lastLine = Qt.rect(inner.x + last.x, inner.y + last.y, last.width, last.height)
            return clipText.shownLineCount > 1 ? [Qt.rect(inner.x, inner.y, clipText.width, last.y), lastLine]
                                               : [lastLine]
        }
        if (clipFiles.visible && clipFiles.shownHeight > 0)
            return [Qt.rect(inner.x + clipFiles.padding, inner.y + clipFiles.padding,
                            clipFiles.width - 2 * clipFiles.padding, clipFiles.shownHeight - clipFiles.padding)]
        return []
    }

    imageView: clipImage
    fileView: clipFiles
    textView: clipText

    Item {
        id: inner
        anchors.fill: parent
        anchors.leftMargin: 11
        anchors.rightMargin: 11
        anchors.topMargin: 6

        ThemeClipImageView {
            id: clipImage
            objectName: "cardImage"
            anchors.fill: parent
            padding: 9
            placeholder: Component {
                ThemeCardImagePlaceholder {
                    text: qsTr("🍄")
                    font: ThemeFonts.content("Inter", 30)
                }
            }
            imageStyle: Component {
                ThemeClipPicture {
                    objectName: "cardPicture"
                    radius: 8
                }
            }
        }

        // The card is night-dark in either scheme: its file names take the dark scheme's colours.
        ThemeClipFileView {
            id: clipFiles
            objectName: "cardFiles"
            anchors.fill: parent
            padding: 9
            schemeColors: SystemColors.inScheme(true)
        }

        // As many lines as fit, the last one ending in an ellipsis when the text goes on.
        ThemeClipText {
            id: clipText
            objectName: "cardText"
            anchors.fill: parent
            badge: sizeBadge
            font: ThemeFonts.content("Inter", 12)
            color: ThemeMix.withAlpha(body.colors.rosewater, 0.88)
        }
    }

    ThemeCardFade {
        height: 40
        bottomColor: ThemeMix.withAlpha(body.fillColor, 0.9)
    }

    ThemeCardBadge {
        id: sizeBadge
        anchors.leftMargin: 11
        anchors.bottomMargin: 9
        horizontalPadding: 7
        text: body.content.badgeText
        font.family: "Inter"
        font.pixelSize: 9
        font.weight: Font.DemiBold
        textColor: body.badgeColor

        ThemeShape {
            objectName: "cardBadgeCapsule"
            anchors.fill: parent
            shape: ThemeShape.Capsule
            fillColor: ThemeMix.withAlpha(body.colors.sage, 0.18)
            strokeColor: ThemeMix.withAlpha(body.colors.sage, 0.4)
            strokeWidth: 0.8
        }
    }
}
