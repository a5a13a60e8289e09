import QtQuick
import Quellbox

// The Liquid Glass search capsule, shown while AppState.showSearch is true: 290 wide, of the
// ultra-thin material under white at 0.12 with a gradient rim, holding the magnifying glass,
// the query (bound to AppState.searchQuery, with "Search..." behind it while empty) and the
// close symbol. It takes the keyboard when it appears; Escape or the close symbol closes it
// and empties the query.
ThemeSearchField {
    id: field

    width: 290
    horizontalMargin: 12
    verticalMargin: 7
    glassSize: 13
    font.family: "Inter"
    font.pixelSize: 14
    font.weight: Font.Medium

    ThemeMaterial {
        anchors.fill: parent
        material: ThemeMaterial.UltraThin
        shape: ThemeShape.Capsule
    }

    ThemeShape {
        objectName: "searchCapsule"
        anchors.fill: parent
        shape: ThemeShape.Capsule
        // Dark glass in the dark scheme, where white glass left the prompt at 3:1.
        fillColor: ColorScheme.effectiveDark ? Qt.rgba(0, 0, 0, 0.12) : Qt.rgba(1, 1, 1, 0.12)
        strokeWidth: 1
        strokeGradient: LiquidGlassRimGradient {
            colors: [Qt.rgba(1, 1, 1, 0.7), Qt.rgba(0.7, 0.85, 1.0, 0.3), Qt.rgba(1, 1, 1, 0.08)]
        }
    }
}
