import QtQuick
import Quellbox

// The Steampunk search group, shown while AppState.showSearch is true: 300 wide, black at 0.4
// over the leather, rounded by 4, under a 1-point brass outline shading from dark at the
// top-left to light at the bottom-right, straddling its edge. It holds the brass magnifying
// glass, the query in medium serif brass ("Search Archive..." behind it while empty) and the
// dark brass close symbol, which closes the search as Escape does. The group is dark in both
// schemes, so its prompt takes the dark scheme's colour.
ThemeSearchPlate {
    id: field

    readonly property SteampunkPalette colors: SteampunkPalette {}

    width: 300
    verticalMargin: 6

    ThemeShape {
        objectName: "searchGround"
        anchors.fill: parent
        radius: 4
        fillColor: Qt.rgba(0, 0, 0, 0.4)
    }

    // qmllint disable unqualified
    glyph: SystemSymbolIcon {
        objectName: "searchGlass"
        symbol: "magnifyingglass"
        color: field.colors.brassLight
        pointSize: 13
    }
    // qmllint enable unqualified

    prompt: qsTr("Search Archive...")
    promptColor: SystemColors.inScheme(true).placeholder
    textColor: field.colors.brassLight
    selectionColor: ThemeMix.withAlpha(field.colors.brassLight, 0.35)
    selectedTextColor: field.colors.brassLight
    font.family: "Noto Serif"
    font.pixelSize: 14
    font.weight: Font.Medium

    // qmllint disable unqualified
    closeMark: SystemSymbolIcon {
        objectName: "searchClearSymbol"
        symbol: "xmark.circle.fill"
        color: field.colors.brassDark
        pointSize: 13
    }
    // qmllint enable unqualified

    // Centred on the edge: half of it lies outside the group. Over the row, as the last thing
    // drawn.
    ThemeShape {
        objectName: "searchOutline"
        z: 2
        anchors.fill: parent
        radius: 4
        strokeWidth: 1
        strokeGradient: ThemeGradient {
            start: Qt.point(0, 0)
            end: Qt.point(1, 1)
            colors: [field.colors.brassDark, field.colors.brassLight]
        }
    }
}
