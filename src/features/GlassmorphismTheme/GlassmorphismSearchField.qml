import QtQuick
import Quellbox

// The Glassmorphism search capsule, shown while AppState.showSearch is true: 300 wide, glass
// like the buttons, holding the magnifying glass, the query (bound to AppState.searchQuery,
// with "Search..." behind it while empty) and the close symbol. It takes the keyboard when it
// appears; Escape or the close symbol closes it and empties the query.
ThemeSearchField {
    id: field

    width: 300
    horizontalMargin: 12
    verticalMargin: 8
    glassSize: 14
    font.family: "Inter"
    font.pixelSize: 15
    font.weight: Font.Medium

    ThemeShadow {
        anchors.fill: parent
        radius: height / 2
        blurRadius: 5
        offsetY: 2
        color: Qt.rgba(0, 0, 0, 0.05)
    }

    ThemeShape {
        objectName: "searchCapsule"
        anchors.fill: parent
        shape: ThemeShape.Capsule
        // Dark glass in the dark scheme, where white glass left the prompt at 2.8:1.
        fillColor: ColorScheme.effectiveDark ? Qt.rgba(0, 0, 0, 0.3) : Qt.rgba(1, 1, 1, 0.2)
    }

    // Over the row.
    ThemeShape {
        objectName: "searchRim"
        z: 2
        anchors.fill: parent
        shape: ThemeShape.Capsule
        strokeWidth: 1
        strokeGradient: GlassmorphismRimGradient {
            from: 0.6
            to: 0.1
        }
    }
}
