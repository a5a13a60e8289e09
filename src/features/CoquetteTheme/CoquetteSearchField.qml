import QtQuick
import Quellbox

// The Coquette search field, shown while AppState.showSearch is true: 270 wide on a night
// plate rounded by 6 with a rose outline, holding a mauve "♡", the italic query (the prompt
// "Search..." behind it while empty) and "✕", which closes the search as Escape does.
ThemeSearchPlate {
    id: field

    readonly property CoquettePalette colors: CoquettePalette {}

    width: 270

    ThemeShape {
        objectName: "searchFieldPlate"
        anchors.fill: parent
        radius: 6
        fillColor: ThemeMix.withAlpha(field.colors.nightBase, 0.7)
        strokeColor: ThemeMix.withAlpha(field.colors.roseDeep, 0.5)
        strokeWidth: 1
    }

    // qmllint disable unqualified
    glyph: Text {
        objectName: "searchGlyph"
        text: qsTr("♡")
        font.family: "Inter"
        font.pixelSize: 12
        color: field.colors.dustyMauve
    }
    // qmllint enable unqualified

    // The plate is night-dark in either scheme, and the dark scheme's own prompt colour (white
    // at 0.25) is too faint on it to read: its secondary label is the faintest of its named
    // colours that reads there.
    promptColor: SystemColors.inScheme(true).secondaryLabel
    textColor: field.colors.barCreamText
    font.family: "Inter"
    font.pixelSize: 13
    font.italic: true

    // qmllint disable unqualified
    closeMark: Text {
        text: qsTr("✕")
        font.family: "Inter"
        font.pixelSize: 10
        font.weight: Font.Medium
        font.italic: true
        color: ThemeMix.withAlpha(field.colors.dustyMauve, 0.7)
    }
    // qmllint enable unqualified
}
