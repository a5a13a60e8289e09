import QtQuick
import QtQuick.Layouts
import Quellbox

// The Decora search field, shown while AppState.showSearch is true: 270 wide on black at 0.8,
// rounded by 6 under a 1.5-point hot-pink outline, holding a pink "★", the query in bold white
// ("FIND!!" behind it while empty) and a blue "✕", which closes the search as Escape does. The
// field is dark in either scheme, so its prompt takes the dark scheme's placeholder colour.
Item {
    id: field

    readonly property DecoraPalette colors: DecoraPalette {}
    readonly property ThemeSearchInput input: query.input

    width: 270
    implicitHeight: row.implicitHeight + 10
    height: implicitHeight

    ThemeShape {
        objectName: "searchFieldPlate"
        anchors.fill: parent
        radius: 6
        fillColor: ThemeMix.withAlpha(field.colors.black, 0.8)
        strokeColor: field.colors.hotPink
        strokeWidth: 1.5
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.topMargin: 5
        anchors.bottomMargin: 5
        spacing: 6

        Text {
            objectName: "searchGlyph"
            text: qsTr("★")
            textFormat: Text.PlainText
            font.family: "Inter"
            font.pixelSize: 12
            font.weight: Font.Black
            color: field.colors.hotPink
        }

        ThemeSearchQuery {
            id: query
            Layout.fillWidth: true
            prompt: qsTr("FIND!!")
            promptColor: SystemColors.inScheme(true).placeholder
            textColor: "white"
            selectionColor: ThemeMix.withAlpha(field.colors.hotPink, 0.5)
            selectedTextColor: "white"
            font.family: "Inter"
            font.pixelSize: 13
            font.weight: Font.Bold
        }

        ThemeBarButton {
            objectName: "searchClearButton"
            hint: qsTr("Close Search")
            implicitWidth: implicitContentWidth + leftPadding + rightPadding
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            contentItem: Text {
                text: qsTr("✕")
                textFormat: Text.PlainText
                font.family: "Inter"
                font.pixelSize: 10
                font.weight: Font.Black
                color: field.colors.elecBlue
            }
            onClicked: query.input.close()
        }
    }
}
