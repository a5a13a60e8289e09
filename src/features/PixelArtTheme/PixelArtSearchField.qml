import QtQuick
import Quellbox

// The Pixel Art search field, shown while AppState.showSearch is true: exactly 300 wide, white
// under a 3-point black border over a hard black shadow 4 right and 4 down, holding the
// magnifying glass, the query in JetBrains Mono Bold (bound to AppState.searchQuery, "SEARCH"
// behind it while empty) and the "X" that closes the search. It takes the keyboard when it
// appears; Escape closes it too.
Item {
    id: field

    readonly property ThemeSearchInput input: query.input
    readonly property color accent: SystemColors.inScheme(false).accent

    implicitWidth: 300
    // An even height on whole points, centred in the bar on a pixel.
    implicitHeight: 2 * Math.ceil(Math.max(glass.implicitHeight, query.implicitHeight, close.implicitHeight) / 2) + 2 * 6

    Rectangle {
        objectName: "searchFieldShadow"
        x: 4
        y: 4
        width: parent.width
        height: parent.height
        color: "black"
    }

    Rectangle {
        objectName: "searchFieldFace"
        anchors.fill: parent
        color: "white"
        border.width: 3
        border.color: "black"
    }

    Row {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 6

        SystemSymbolIcon {
            id: glass
            objectName: "searchGlass"
            anchors.verticalCenter: parent.verticalCenter
            symbol: "magnifyingglass"
            pointSize: 13
            color: "black"
        }

        ThemeSearchQuery {
            id: query
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - glass.width - close.width - 2 * parent.spacing
            prompt: qsTr("SEARCH")
            // The field is white in either scheme: the light scheme's prompt colour.
            promptColor: SystemColors.inScheme(false).placeholder
            textColor: "black"
            selectionColor: ThemeMix.withAlpha(field.accent, 0.35)
            selectedTextColor: "black"
            font.family: "JetBrains Mono"
            font.weight: Font.Bold
            font.pixelSize: 14
        }

        ThemeBarButton {
            id: close
            objectName: "searchClearButton"
            hint: qsTr("Close Search")
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: implicitContentWidth
            implicitHeight: implicitContentHeight
            contentItem: Text {
                objectName: "searchClearText"
                text: qsTr("X")
                textFormat: Text.PlainText
                font.family: "JetBrains Mono"
                font.weight: Font.ExtraBold
                font.pixelSize: 14
                color: "black"
            }
            onClicked: query.input.close()
        }
    }
}
