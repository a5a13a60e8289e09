import QtQuick
import Quellbox

// A clip's text in a card: wrapped in the given content font, as many whole lines as fit the
// box's height, the last one ending in "…" when the text goes on; a text that fits shows whole
// and without a mark. No line is cut through the middle, so nothing peeks out under a fade or a
// badge below the box. Lines may differ in height (an emoji line is taller): each is measured
// as laid out. Plain text: markup in a clip is shown, never rendered.
//
//     ThemeClipText {
//         anchors.fill: parent
//         text: content.bodyText
//         font: ThemeFonts.content("Inter", 14)
//         color: SystemColors.label
//         lineSpacing: 3
//     }
//
//   text, font, color
//   lineSpacing      points added between two lines, beyond the font's own spacing (0)
//   shownLineCount   read only: the lines shown; shownHeight the bottom of the last of them
//   lineCount        read only: the lines of the whole text at this width
//   truncated        read only: the text goes on past the lines shown (the last ends in "…")
Item {
    id: root

    property string text
    property font font: ThemeFonts.content("Inter", 13)
    property color color: "black"
    property real lineSpacing: 0

    readonly property int shownLineCount: text === "" ? 0 : measure.fittingLines
    readonly property real shownHeight: shownLineCount === 0 ? 0 : measure.fittingHeight
    readonly property int lineCount: text === "" ? 0 : measure.lineCount
    readonly property bool truncated: shownLineCount < lineCount

    // The whole text laid out unshown, to find how many of its lines fit.
    Text {
        id: measure

        property int fittingLines: 0
        property real fittingHeight: 0

        visible: false
        width: root.width
        text: root.text
        font: root.font
        textFormat: Text.PlainText
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere

        // Lines arrive in order on each layout, the first starting it over.
        onLineLaidOut: line => {
            if (line.number === 0) {
                fittingLines = 0
                fittingHeight = 0
            }
            const bottom = line.y + line.height + line.number * root.lineSpacing
            if (line.number === fittingLines && bottom <= root.height) {
                fittingHeight = bottom
                fittingLines = line.number + 1
            }
        }
    }

    Text {
        id: label
        objectName: "clipTextLabel"
        width: root.width
        visible: root.shownLineCount > 0
        text: root.text
        font: root.font
        color: root.color
        textFormat: Text.PlainText
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        verticalAlignment: Text.AlignTop
        elide: Text.ElideRight
        maximumLineCount: Math.max(1, root.shownLineCount)

        onLineLaidOut: line => {
            line.y = line.y + line.number * root.lineSpacing
        }
    }

    // Neither the box's height nor the spacing is part of the text's own layout: a change of
    // either measures it again.
    onHeightChanged: measure.forceLayout()
    onLineSpacingChanged: {
        measure.forceLayout()
        label.forceLayout()
    }
}
