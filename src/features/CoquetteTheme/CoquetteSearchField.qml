import QtQuick
import QtQuick.Layouts
import Quellbox

// The Coquette search field, shown while AppState.showSearch is true: 270 wide on a night
// plate rounded by 6 with a rose outline, holding a mauve "♡", the italic query (the prompt
// "Search..." behind it while empty) and "✕", which closes the search as Escape does.
Item {
    id: field

    readonly property CoquettePalette colors: CoquettePalette {}
    readonly property ThemeSearchInput input: query.input

    width: 270
    implicitHeight: row.implicitHeight + 10
    height: implicitHeight

    ThemeShape {
        objectName: "searchFieldPlate"
        anchors.fill: parent
        radius: 6
        fillColor: ThemeMix.withAlpha(field.colors.nightBase, 0.7)
        strokeColor: ThemeMix.withAlpha(field.colors.roseDeep, 0.5)
        strokeWidth: 1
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
            text: qsTr("♡")
            font.family: "Inter"
            font.pixelSize: 12
            color: field.colors.dustyMauve
        }

        ThemeSearchQuery {
            id: query
            Layout.fillWidth: true
            // The plate is night-dark in either scheme, and the dark scheme's own prompt
            // colour (white at 0.25) is too faint on it to read: its secondary label is
            // the faintest of its named colours that reads there.
            promptColor: SystemColors.inScheme(true).secondaryLabel
            textColor: field.colors.barCreamText
            font.family: "Inter"
            font.pixelSize: 13
            font.italic: true
        }

        ThemeBarButton {
            objectName: "searchClearButton"
            hint: qsTr("Close Search")
            implicitWidth: implicitContentWidth + leftPadding + rightPadding
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            contentItem: Text {
                text: qsTr("✕")
                font.family: "Inter"
                font.pixelSize: 10
                font.weight: Font.Medium
                font.italic: true
                color: ThemeMix.withAlpha(field.colors.dustyMauve, 0.7)
            }
            onClicked: query.input.close()
        }
    }
}
