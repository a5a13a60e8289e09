import QtQuick
import Quellbox

// The row inside a search field, laid out alike in every look that holds one: the magnifying
// glass, the query (ThemeSearchInput) with its prompt drawn behind it while empty, and the
// close button, which closes the search and empties the query. The look sets the sizes, font
// and margins, and the colours where they are not the system's; the field draws the capsule
// around it and takes its height from contentHeight.
Row {
    id: row

    readonly property ThemeSearchInput input: input
    readonly property real contentHeight: Math.max(glass.implicitHeight, input.implicitHeight, close.implicitHeight)

    property alias glassColor: glass.color
    property alias glassSize: glass.pointSize
    property string prompt: qsTr("Search...")
    property alias promptColor: promptText.color
    property alias font: input.font
    property alias textColor: input.color
    property alias selectionColor: input.selectionColor
    property alias selectedTextColor: input.selectedTextColor
    property alias closeSymbol: closeIcon.symbol
    property alias closeColor: closeIcon.color
    property alias closeSize: closeIcon.pointSize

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

    Item {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - glass.width - close.width - 2 * parent.spacing
        height: input.implicitHeight

        Text {
            id: promptText
            objectName: "searchPrompt"
            anchors.verticalCenter: parent.verticalCenter
            visible: input.isEmpty
            text: row.prompt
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

    ThemeBarButton {
        id: close
        objectName: "searchClearButton"
        hint: qsTr("Close Search")
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: implicitContentWidth
        implicitHeight: implicitContentHeight
        contentItem: SystemSymbolIcon {
            id: closeIcon
            objectName: "searchClearSymbol"
            symbol: "xmark.circle.fill"
        }
        onClicked: input.close()
    }
}
