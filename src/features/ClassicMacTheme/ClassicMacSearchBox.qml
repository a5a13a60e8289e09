import QtQuick
import Quellbox

// The Classic Mac search box, shown while AppState.showSearch is true: exactly 300 wide, white
// with a border and a hard black shadow, holding "Find:", the query (no prompt behind it) and
// "X". The field takes the keyboard as it appears; Escape or "X" closes the search and empties
// the query.
Rectangle {
    id: box

    readonly property ThemeSearchInput input: input

    width: 300
    implicitHeight: Math.ceil(row.implicitHeight) + 8
    height: implicitHeight
    color: "white"
    border.width: 1
    border.color: "black"

    Rectangle {
        objectName: "searchFieldShadow"
        z: -1
        x: 1
        y: 1
        width: box.width
        height: box.height
        color: "black"
    }

    Row {
        id: row
        x: 10
        y: 4
        width: box.width - 20
        spacing: 6

        Text {
            id: findLabel
            objectName: "searchFindLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Find:")
            color: "black"
            font.family: "DejaVu Sans"
            font.pixelSize: 12
            font.bold: true
        }

        ThemeSearchInput {
            id: input
            objectName: "searchInput"
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - findLabel.width - closeButton.width - 2 * row.spacing
            color: "black"
            selectionColor: "black"
            selectedTextColor: "white"
            font.family: "DejaVu Sans"
            font.pixelSize: 12
        }

        ThemeBarButton {
            id: closeButton
            objectName: "searchClearButton"
            hint: qsTr("Close Search")
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: implicitContentWidth
            implicitHeight: implicitContentHeight
            contentItem: Text {
                text: qsTr("X")
                color: "black"
                font.family: "DejaVu Sans"
                font.pixelSize: 12
                font.bold: true
            }
            onClicked: input.close()
        }
    }
}
