import QtQuick
import Quellbox

// The Skeuomorphic search field, shown while AppState.showSearch is true: 280 wide, a strip of
// paper lightening upwards, rounded by 4, under a leather rim at 0.5 over a soft shadow 2
// below, holding the magnifying glass, the query in Noto Serif (bound to AppState.searchQuery,
// "Search..." behind it while empty) and the cross that closes the search. It takes the
// keyboard when it appears; Escape closes it too.
ThemeSearchField {
    id: field

    readonly property color leatherDark: Qt.rgba(0.28, 0.17, 0.08, 1)
    readonly property color leatherMid: Qt.rgba(0.42, 0.27, 0.14, 1)
    // The paper is light in either scheme: the light scheme's prompt and selection colours.
    readonly property color accent: SystemColors.inScheme(false).accent

    implicitWidth: 280
    glassColor: field.leatherMid
    glassSize: 12
    promptColor: SystemColors.inScheme(false).placeholder
    textColor: field.leatherDark
    selectionColor: ThemeMix.withAlpha(field.accent, 0.35)
    font.family: "Noto Serif"
    font.pixelSize: 13
    closeSymbol: "xmark"
    closeColor: field.leatherMid
    closeSize: 11

    ThemeShadow {
        anchors.fill: parent
        radius: 4
        blurRadius: 3
        offsetY: 2
        color: Qt.rgba(0, 0, 0, 0.2)
    }

    ThemeShape {
        objectName: "searchPaper"
        anchors.fill: parent
        radius: 4
        fillGradient: ThemeGradient {
            colors: [Qt.rgba(0.98, 0.96, 0.9, 1), Qt.rgba(0.92, 0.87, 0.78, 1)]
        }
        strokeColor: ThemeMix.withAlpha(field.leatherMid, 0.5)
        strokeWidth: 1
    }
}
