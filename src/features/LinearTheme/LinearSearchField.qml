import QtQuick
import Quellbox

// The Linear search field, shown while AppState.showSearch is true: 300 wide, a tile of white
// at 0.06 rounded by 6 with a white 0.1 hairline, holding the magnifying glass, the query
// (bound to AppState.searchQuery, "Search clips..." behind it while empty) and the close mark.
// It takes the keyboard when it appears; Escape or the close mark closes it and empties the
// query. The tile is dark in either scheme, so the prompt takes the dark scheme's colour.
ThemeSearchField {
    id: field

    width: 300
    verticalMargin: 6

    ThemeShape {
        objectName: "searchTile"
        anchors.fill: parent
        radius: 6
        fillColor: Qt.rgba(1, 1, 1, 0.06)
        strokeColor: Qt.rgba(1, 1, 1, 0.1)
        strokeWidth: 1
    }

    glassColor: Qt.rgba(1, 1, 1, 0.5)
    glassSize: 13
    prompt: qsTr("Search clips...")
    promptColor: SystemColors.inScheme(true).placeholder
    textColor: Qt.rgba(1, 1, 1, 0.9)
    selectionColor: ThemeMix.withAlpha(SystemColors.accent, 0.35)
    selectedTextColor: "white"
    font.family: "Inter"
    font.pixelSize: 13
    closeWidth: 20
    closeHeight: 20
    closeBackground: Rectangle {
        radius: 4
        color: "transparent"
    }
    closeSymbol: "xmark"
    closeColor: Qt.rgba(1, 1, 1, 0.4)
    closeSize: 12
}
