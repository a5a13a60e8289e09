import QtQuick
import Quellbox

// The Y2K Chrome search field, shown while AppState.showSearch is true: 290 wide on navy at 0.8
// rounded by 8, outlined in a pink-violet-blue gradient, holding a violet sparkle, the pale
// query in semibold ("SEARCH..." behind it while empty) and a pink "✕", which closes the search
// as Escape does.
ThemeSearchPlate {
    id: field

    readonly property Y2KChromePalette colors: Y2KChromePalette {}

    width: 290

    ThemeShape {
        objectName: "searchFieldPlate"
        anchors.fill: parent
        radius: 8
        fillColor: ThemeMix.withAlpha(field.colors.navyBase, 0.8)
        strokeWidth: 1
        strokeGradient: ThemeGradient {
            start: Qt.point(0, 0.5)
            end: Qt.point(1, 0.5)
            colors: [ThemeMix.withAlpha(field.colors.holoPink, 0.7), ThemeMix.withAlpha(field.colors.violet, 0.7),
                     ThemeMix.withAlpha(field.colors.holoBlue, 0.7)]
        }
    }

    // qmllint disable unqualified
    glyph: SystemSymbolIcon {
        objectName: "searchSparkles"
        symbol: "sparkles"
        color: field.colors.violet
        pointSize: 12
    }
    // qmllint enable unqualified

    prompt: qsTr("SEARCH...")
    // The field is navy in either scheme: the prompt takes the dark scheme's placeholder colour.
    promptColor: SystemColors.inScheme(true).placeholder
    textColor: field.colors.lightText
    selectionColor: ThemeMix.withAlpha(field.colors.violet, 0.45)
    selectedTextColor: field.colors.lightText
    font.family: "Inter"
    font.pixelSize: 13
    font.weight: Font.DemiBold

    // qmllint disable unqualified
    closeMark: Text {
        objectName: "searchClearMark"
        text: qsTr("✕")
        font.family: "Inter"
        font.pixelSize: 10
        font.weight: Font.Bold
        color: field.colors.holoPink
    }
    // qmllint enable unqualified
}
