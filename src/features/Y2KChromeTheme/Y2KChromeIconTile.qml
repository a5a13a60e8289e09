import QtQuick
import Quellbox

// A square tile of the Y2K Chrome bar, 28 × 28 and rounded by 6: a system symbol in `tint`
// (violet unless the tile names another) at `symbolOpacity`, on the tint at `fillOpacity`,
// outlined in it at `strokeOpacity`, the outline straddling the edge. Plain and never focusable,
// so the keyboard stays with the strip or the search field.
ThemeBarButton {
    id: tile

    readonly property Y2KChromePalette colors: Y2KChromePalette {}
    property string symbol
    property real symbolSize: 14
    property color tint: colors.violet
    property real symbolOpacity: 1
    property real fillOpacity: 0.12
    property real strokeOpacity: 0.35

    implicitWidth: 28
    implicitHeight: 28

    background: ThemeShape {
        objectName: "tilePlate"
        radius: 6
        fillColor: ThemeMix.withAlpha(tile.tint, tile.fillOpacity)
        strokeColor: ThemeMix.withAlpha(tile.tint, tile.strokeOpacity)
        strokeWidth: 1
    }

    contentItem: Item {
        SystemSymbolIcon {
            objectName: "tileSymbol"
            anchors.centerIn: parent
            symbol: tile.symbol
            color: ThemeMix.withAlpha(tile.tint, tile.symbolOpacity)
            pointSize: tile.symbolSize
        }
    }
}
