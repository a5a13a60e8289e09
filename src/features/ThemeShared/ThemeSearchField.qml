import QtQuick
import Quellbox

// The root of a search field whose parts lie where their sizes put them (ThemeSearchPlate
// lays them on whole pixels): the glyph, the magnifying glass unless the family gives its own,
// the query (ThemeSearchQuery) with its prompt drawn behind it while empty, and the close
// button, which closes the search and empties the query, in a row `horizontalMargin` in from
// the sides, each centred on the field's middle. The field is as high as its tallest part and
// `verticalMargin` above and below it (contentHeight is that part's height). The family draws
// the capsule as the field's children, which lie under the row (one with a z above 1 lies over
// it), and sets the sizes, fonts and margins, and the colours where they are not the system's.
// The glyph and the close mark are components the field loads. Their bindings reach the ids of
// the file that declares them, which qmllint cannot follow into a component (nor may they be
// bound: a Loader cannot make a bound component here), so the declaring file marks them
// `qmllint disable unqualified`.
Item {
    id: field

    readonly property ThemeSearchInput input: query.input
    readonly property real contentHeight: Math.max(glyphLoader.implicitHeight, query.implicitHeight, close.implicitHeight)

    property real horizontalMargin: 10
    property real verticalMargin: 5

    property color glassColor: label(0.6)
    property real glassSize
    // qmllint disable unqualified
    property Component glyph: SystemSymbolIcon {
        objectName: "searchGlass"
        symbol: "magnifyingglass"
        color: field.glassColor
        pointSize: field.glassSize
    }
    // qmllint enable unqualified

    property alias prompt: query.prompt
    property alias promptColor: query.promptColor
    property alias font: query.font
    property alias textColor: query.textColor
    property alias selectionColor: query.selectionColor
    property alias selectedTextColor: query.selectedTextColor

    property string closeSymbol: "xmark.circle.fill"
    property color closeColor: label(0.4)
    property real closeSize: glassSize
    // qmllint disable unqualified
    property Component closeMark: SystemSymbolIcon {
        objectName: "searchClearSymbol"
        symbol: field.closeSymbol
        color: field.closeColor
        pointSize: field.closeSize
    }
    // qmllint enable unqualified
    property alias closeWidth: close.implicitWidth
    property alias closeHeight: close.implicitHeight
    property alias closeBackground: close.background

    function label(opacity: real): color {
        return ThemeMix.withAlpha(SystemColors.label, SystemColors.label.a * opacity)
    }

    implicitHeight: contentHeight + 2 * verticalMargin
    promptColor: SystemColors.placeholder
    textColor: SystemColors.label
    selectionColor: ThemeMix.withAlpha(SystemColors.blue, 0.35)
    selectedTextColor: textColor

    Row {
        z: 1
        anchors.fill: parent
        anchors.leftMargin: field.horizontalMargin
        anchors.rightMargin: field.horizontalMargin
        spacing: 6

        Loader {
            id: glyphLoader
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: field.glyph
        }

        ThemeSearchQuery {
            id: query
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - glyphLoader.width - close.width - 2 * parent.spacing
        }

        ThemeBarButton {
            id: close
            objectName: "searchClearButton"
            hint: qsTr("Close Search")
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: implicitContentWidth
            implicitHeight: implicitContentHeight
            contentItem: Loader {
                sourceComponent: field.closeMark
            }
            onClicked: query.input.close()
        }
    }
}
