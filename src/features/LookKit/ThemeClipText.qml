import QtQuick
import Quellbox

// A clip's text in a card: wrapped in the given content font, as many whole lines as fit the
// box's height, the last one ending in "…" when the text goes on; a text that fits shows whole
// and without a mark (white space at its end is no text: a final line break adds no line). No
// line is cut through the middle, so nothing peeks out under a fade below the box. Lines may
// differ in height (an emoji line is taller): each is measured as laid out. Plain text: markup
// in a clip is shown, never rendered.
//
// The card's size badge, given as `badge`, keeps the lines above it: where it lies across the
// box, the lines end above its top, wherever the two stand in the card. A text that is only the
// beginning of the clip's (`continues`) ends in "…" even where all of it fits.
//
//     ThemeClipText {
//         anchors.fill: parent
//         text: content.bodyText
//         continues: content.bodyTextContinues
//         font: ThemeFonts.content("Inter", 14)
//         color: SystemColors.label
//         lineSpacing: 3
//         badge: sizeBadge
//     }
//
//   text, font, color
//   continues        the clip's text goes on past `text` (false)
//   lineSpacing      points added between two lines, beyond the font's own spacing (0)
//   badge            the item the lines end above (none)
//   shownLineCount   read only: the lines shown; shownHeight the bottom of the last of them
//   lineCount        read only: the lines of the whole text at this width
//   truncated        read only: the text goes on past the lines shown (the last ends in "…")
//   endsInEllipsis   read only: the last line shown ends in "…", cut short here or given so
//   lastLineRect     read only: the last line shown as drawn, in the box
Item {
    id: root

    property string text
    property bool continues: false
    property font font: ThemeFonts.content("Inter", 13)
    property color color: "black"
    property real lineSpacing: 0
    property Item badge: null

    readonly property string shownText: {
        const trimmed = text.replace(/\s+$/, "")
        return continues && trimmed !== "" ? trimmed + "…" : trimmed
    }
    readonly property int shownLineCount: shownText === "" ? 0 : measure.fittingLines
    readonly property real shownHeight: shownLineCount === 0 ? 0 : measure.fittingHeight
    readonly property int lineCount: shownText === "" ? 0 : measure.lineCount
    readonly property bool truncated: shownLineCount < lineCount
    readonly property bool endsInEllipsis: shownLineCount > 0 && (truncated || shownText.endsWith("…"))
    readonly property rect lastLineRect: shownLineCount === 0 ? Qt.rect(0, 0, 0, 0) : label.lastLine

    // The height the lines may fill: the box's, or down to a little above the badge where it
    // lies across the box.
    property real usableHeight: 0
    readonly property real badgeGap: 2

    function measureClearance() {
        let usable = height
        if (badge && badge.visible && badge.width > 0 && badge.height > 0) {
            const box = mapFromItem(badge, 0, 0, badge.width, badge.height)
            const across = box.x < width && box.x + box.width > 0
            if (across && box.y < height && box.y + box.height > 0)
                usable = Math.max(0, Math.min(usable, box.y - badgeGap))
        }
        if (usable !== usableHeight) {
            usableHeight = usable
            measure.forceLayout()
        }
    }

    // The whole text laid out unshown, to find how many of its lines fit.
    Text {
        id: measure

        property int fittingLines: 0
        property real fittingHeight: 0

        visible: false
        width: root.width
        text: root.shownText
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
            if (line.number === fittingLines && bottom <= root.usableHeight) {
                fittingHeight = bottom
                fittingLines = line.number + 1
            }
        }
    }

    Text {
        id: label

        property rect lastLine: Qt.rect(0, 0, 0, 0)

        objectName: "clipTextLabel"
        width: root.width
        visible: root.shownLineCount > 0
        text: root.shownText
        font: root.font
        color: root.color
        textFormat: Text.PlainText
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        verticalAlignment: Text.AlignTop
        elide: Text.ElideRight
        maximumLineCount: Math.max(1, root.shownLineCount)

        onLineLaidOut: line => {
            line.y = line.y + line.number * root.lineSpacing
            // Lines arrive in order: the last one given is the last one shown.
            if (line.number < maximumLineCount)
                lastLine = Qt.rect(line.x, line.y, Math.min(line.implicitWidth, line.width), line.height)
        }
    }

    // Neither the box's height nor the spacing is part of the text's own layout: a change of
    // either measures it again. The badge may settle in its place after the box: each move of
    // either, and the first turn of the event loop after both are made, measures anew.
    onHeightChanged: measureClearance()
    onWidthChanged: measureClearance()
    onXChanged: measureClearance()
    onYChanged: measureClearance()
    onBadgeChanged: measureClearance()
    onLineSpacingChanged: {
        measure.forceLayout()
        label.forceLayout()
    }
    Component.onCompleted: measureClearance()

    // The first turn of the event loop, once the badge has settled too.
    ThemeTimer {
        interval: 0
        running: true
        onTriggered: root.measureClearance()
    }

    Connections {
        target: root.badge
        ignoreUnknownSignals: true

        function onXChanged() {
            root.measureClearance()
        }
        function onYChanged() {
            root.measureClearance()
        }
        function onWidthChanged() {
            root.measureClearance()
        }
        function onHeightChanged() {
            root.measureClearance()
        }
        function onVisibleChanged() {
            root.measureClearance()
        }
    }
}
