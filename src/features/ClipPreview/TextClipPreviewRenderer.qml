import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quellbox

// The whole text of a text clip, monospaced, wrapped at the preview's width and scrolling
// vertically, selectable with the mouse (the window never takes the keyboard, so the
// selection stays without it); "(empty)" in the tertiary colour for no text. Below, its
// character and word counts.
ColumnLayout {
    id: root

    required property var clipRecord

    objectName: "TextClipPreviewRenderer"

    spacing: 0

    TextClipPreviewModel {
        id: preview
        clipRecord: root.clipRecord
    }

    ScrollView {
        id: scroll
        objectName: "previewTextScroll"
        Layout.fillWidth: true
        Layout.fillHeight: true
        contentWidth: availableWidth
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

        Column {
            width: scroll.availableWidth

            TextEdit {
                id: body
                objectName: "previewBody"
                x: 20
                topPadding: 20
                bottomPadding: preview.isTruncated ? 12 : 20
                width: parent.width - 40
                text: preview.text
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                readOnly: true
                selectByMouse: true
                persistentSelection: true
                activeFocusOnPress: false
                font: ThemeFonts.content("JetBrains Mono", 13)
                color: preview.isPlaceholder ? SystemColors.tertiaryLabel : SystemColors.label
                selectionColor: ThemeMix.withAlpha(SystemColors.accent, 0.3)
                selectedTextColor: SystemColors.label

                HoverHandler {
                    cursorShape: Qt.IBeamCursor
                }
            }
            Text {
                objectName: "previewTruncation"
                x: 20
                width: parent.width - 40
                bottomPadding: 20
                visible: preview.isTruncated
                text: preview.truncationNotice
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: "Inter"
                font.pixelSize: 12
                color: SystemColors.tertiaryLabel
            }
        }
    }

    ClipPreviewDivider {}

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.topMargin: 10
        Layout.bottomMargin: 10
        spacing: 20

        ClipPreviewLabel {
            objectName: "previewCharacters"
            symbol: "character.cursor.ibeam"
            text: preview.charactersText
        }
        ClipPreviewLabel {
            objectName: "previewWords"
            symbol: "text.alignleft"
            text: preview.wordsText
        }
        Item {
            Layout.fillWidth: true
        }
    }
}
