import QtQuick

// Wrapped clip text that shows whole lines only: a line that does not fit the box's height in
// full is not drawn at all, so no line is ever cut through the middle and nothing peeks out
// under a fade or a badge below the box. Lines may differ in height (an emoji line is taller);
// each is measured as laid out. `shownHeight` is the bottom of the last whole line.
//
//     ThemeWholeLinesText {
//         anchors.fill: parent
//         text: content.bodyText
//         font: ThemeFonts.content("JetBrains Mono", 13)
//         color: SystemColors.label
//     }
Item {
    id: root

    property alias text: label.text
    property alias font: label.font
    property alias color: label.color
    property alias wrapMode: label.wrapMode
    readonly property real shownHeight: label.text === "" ? 0 : label.wholeLinesHeight
    readonly property int shownLineCount: label.text === "" ? 0 : label.wholeLineCount

    Item {
        id: window
        width: root.width
        height: Math.min(root.height, root.shownHeight)
        clip: true

        Text {
            id: label
            objectName: "wholeLinesLabel"

            property real wholeLinesHeight: 0
            property int wholeLineCount: 0

            width: root.width
            textFormat: Text.PlainText
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            verticalAlignment: Text.AlignTop

            // Lines arrive in order on each layout, the first starting it over.
            onLineLaidOut: line => {
                if (line.number === 0) {
                    wholeLinesHeight = 0
                    wholeLineCount = 0
                }
                if (line.number === wholeLineCount && line.y + line.height <= root.height) {
                    wholeLinesHeight = line.y + line.height
                    wholeLineCount = line.number + 1
                }
            }
        }
    }

    // The box's height is no part of the text's own layout: a new height lays it out again.
    onHeightChanged: label.forceLayout()
}
