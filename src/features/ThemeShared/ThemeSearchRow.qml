import QtQuick
import Quellbox

// The row inside a search field, laid out alike in every look that holds one: the magnifying
// glass, the query (ThemeSearchQuery) with its prompt drawn behind it while empty, and the
// close button, which closes the search and empties the query. The look sets the sizes, font
// and margins, and the colours where they are not the system's; the field draws the capsule
// around it and takes its height from contentHeight.
Row {
    id: row

    readonly property ThemeSearchInput input: query.input
    readonly property real contentHeight: Math.max(glass.implicitHeight, query.implicitHeight, close.implicitHeight)

    property alias glassColor: glass.color
    property alias glassSize: glass.pointSize
    property alias prompt: query.prompt
    property alias promptColor: query.promptColor
    property alias font: query.font
    property alias textColor: query.textColor
    property alias selectionColor: query.selectionColor
    property alias selectedTextColor: query.selectedTextColor
    property string closeSymbol: "xmark.circle.fill"
    property color closeColor
    property real closeSize: glassSize

    function label(opacity: real): color {
        return ThemeMix.withAlpha(SystemColors.label, SystemColors.label.a * opacity)
    }

    glassColor: label(0.6)
    promptColor: SystemColors.placeholder
    textColor: SystemColors.label
    selectionColor: ThemeMix.withAlpha(SystemColors.blue, 0.35)
    selectedTextColor: textColor
    closeColor: label(0.4)
    spacing: 6

    SystemSymbolIcon {
        id: glass
        objectName: "searchGlass"
        anchors.verticalCenter: parent.verticalCenter
        symbol: "magnifyingglass"
    }

    ThemeSearchQuery {
        id: query
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - glass.width - close.width - 2 * parent.spacing
    }

    ThemeBarButton {
        id: close
        objectName: "searchClearButton"
        hint: qsTr("Close Search")
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: implicitContentWidth
        implicitHeight: implicitContentHeight
        contentItem: SystemSymbolIcon {
            objectName: "searchClearSymbol"
            symbol: row.closeSymbol
            color: row.closeColor
            pointSize: row.closeSize
        }
        onClicked: query.input.close()
    }
}
