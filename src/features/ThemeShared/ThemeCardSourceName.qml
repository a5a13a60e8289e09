import QtQuick
import QtQuick.Layouts

// The source application's name in a card's header row: one line of plain text taking the
// row's free width, cut with an ellipsis at its end. The family sets the text (as it writes
// the name), its font and colour.
Text {
    objectName: "cardSourceName"
    Layout.fillWidth: true
    textFormat: Text.PlainText
    maximumLineCount: 1
    elide: Text.ElideRight
}
