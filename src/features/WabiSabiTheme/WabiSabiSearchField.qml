import QtQuick
import Quellbox

// The Wabi-sabi search field, shown while AppState.showSearch is true: 270 wide, warm paper at
// 0.8 barely rounded (3) under a hairline of light ink, holding the light-ink magnifying glass,
// the query in light serif (the prompt "探す..." behind it while empty) and "xmark", which
// closes the search as Escape does. Field and paper stay light in both schemes, so the prompt
// takes the light scheme's placeholder colour.
ThemeSearchPlate {
    id: field

    readonly property WabiSabiPalette colors: WabiSabiPalette {}

    width: 270

    ThemeShape {
        objectName: "searchPaper"
        anchors.fill: parent
        radius: 3
        fillColor: ThemeMix.withAlpha(field.colors.barPaperWarm, 0.8)
        strokeColor: ThemeMix.withAlpha(field.colors.inkLight, 0.4)
        strokeWidth: 0.75
    }

    // qmllint disable unqualified
    glyph: SystemSymbolIcon {
        objectName: "searchGlass"
        symbol: "magnifyingglass"
        pointSize: 12
        color: field.colors.inkLight
    }
    // qmllint enable unqualified

    prompt: qsTr("探す...")
    promptColor: SystemColors.inScheme(false).placeholder
    textColor: field.colors.inkDark
    selectionColor: ThemeMix.withAlpha(field.colors.inkLight, 0.35)
    selectedTextColor: field.colors.inkDark
    font: field.colors.serif(13, Font.Light)

    // qmllint disable unqualified
    closeMark: SystemSymbolIcon {
        symbol: "xmark"
        pointSize: 11
        color: field.colors.inkLight
    }
    // qmllint enable unqualified
}
