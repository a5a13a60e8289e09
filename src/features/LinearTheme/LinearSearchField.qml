import QtQuick
import Quellbox

// The Linear search field, shown while AppState.showSearch is true: 300 wide, a tile of white
// at 0.06 rounded by 6 with a white 0.1 hairline, holding the magnifying glass, the query
// (bound to AppState.searchQuery, "Search clips..." behind it while empty) and the close mark.
// It takes the keyboard when it appears; Escape or the close mark closes it and empties the
// query. The tile is dark in either scheme, so the prompt takes the dark scheme's colour.
Item {
    id: field

    readonly property ThemeSearchInput input: query.input

    width: 300
    height: Math.max(glass.implicitHeight, query.implicitHeight, close.implicitHeight) + 12

    ThemeShape {
        objectName: "searchTile"
        anchors.fill: parent
        radius: 6
        fillColor: Qt.rgba(1, 1, 1, 0.06)
        strokeColor: Qt.rgba(1, 1, 1, 0.1)
        strokeWidth: 1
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
            color: Qt.rgba(1, 1, 1, 0.5)
            pointSize: 13
        }

        ThemeSearchQuery {
            id: query
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - glass.width - close.width - 2 * parent.spacing
            prompt: qsTr("Search clips...")
            promptColor: SystemColors.inScheme(true).placeholder
            textColor: Qt.rgba(1, 1, 1, 0.9)
            selectionColor: ThemeMix.withAlpha(SystemColors.accent, 0.35)
            selectedTextColor: "white"
            font.family: "Inter"
            font.pixelSize: 13
        }

        ThemeBarButton {
            id: close
            objectName: "searchClearButton"
            hint: qsTr("Close Search")
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 20
            implicitHeight: 20
            background: Rectangle {
                radius: 4
                color: "transparent"
            }
            contentItem: SystemSymbolIcon {
                objectName: "searchClearSymbol"
                symbol: "xmark"
                color: Qt.rgba(1, 1, 1, 0.4)
                pointSize: 12
            }
            onClicked: query.input.close()
        }
    }
}
