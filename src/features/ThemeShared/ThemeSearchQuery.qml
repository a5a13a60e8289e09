import QtQuick
import Quellbox

// The query of a search field: ThemeSearchInput, with the prompt drawn behind it while the
// query is empty, in the font and colours the look gives. A colour the look leaves unset is
// the text input's own.
Item {
    id: query

    readonly property ThemeSearchInput input: input

    property alias prompt: promptText.text
    property alias promptColor: promptText.color
    property alias font: input.font
    property alias textColor: input.color
    property alias selectionColor: input.selectionColor
    property alias selectedTextColor: input.selectedTextColor

    implicitHeight: input.implicitHeight

    Text {
        id: promptText
        objectName: "searchPrompt"
        anchors.verticalCenter: parent.verticalCenter
        visible: input.isEmpty
        text: qsTr("Search...")
        textFormat: Text.PlainText
        font: input.font
    }

    ThemeSearchInput {
        id: input
        objectName: "searchInput"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
    }
}
