import QtQuick
import QtQuick.Layouts
import Quellbox

// The root of a search field laid out on whole pixels over the family's plate: the family's
// glyph, the query (ThemeSearchQuery) and the family's close mark, a button that closes the
// search and empties the query, in a row `horizontalMargin` in from the sides and
// `verticalMargin` from the top and the bottom; the field is as high as the row and its margins.
// The family draws the plate as the field's children, which lie under the row (one with a z
// above 1 lies over it), and sets the query's prompt, font and colours; a colour it leaves unset
// is the text input's own.
// The glyph and the close mark are components the field loads. Their bindings reach the ids of
// the file that declares them, which qmllint cannot follow into a component (nor may they be
// bound: a Loader cannot make a bound component here), so the declaring file marks them
// `qmllint disable unqualified`.
Item {
    id: field

    readonly property ThemeSearchInput input: query.input

    property Component glyph
    property Component closeMark
    property real horizontalMargin: 10
    property real verticalMargin: 5

    property alias prompt: query.prompt
    property alias promptColor: query.promptColor
    property alias font: query.font
    property alias textColor: query.textColor
    property alias selectionColor: query.selectionColor
    property alias selectedTextColor: query.selectedTextColor

    implicitHeight: row.implicitHeight + 2 * verticalMargin
    height: implicitHeight

    RowLayout {
        id: row
        z: 1
        anchors.fill: parent
        anchors.leftMargin: field.horizontalMargin
        anchors.rightMargin: field.horizontalMargin
        anchors.topMargin: field.verticalMargin
        anchors.bottomMargin: field.verticalMargin
        spacing: 6

        Loader {
            sourceComponent: field.glyph
        }

        ThemeSearchQuery {
            id: query
            Layout.fillWidth: true
        }

        ThemeBarButton {
            objectName: "searchClearButton"
            hint: qsTr("Close Search")
            implicitWidth: implicitContentWidth
            implicitHeight: implicitContentHeight
            contentItem: Loader {
                sourceComponent: field.closeMark
            }
            onClicked: query.input.close()
        }
    }
}
