import QtQuick
import Quellbox

// The Frutiger Aero search capsule, shown while AppState.showSearch is true: 290 wide, white at
// 0.88 over a pale sky blue, with a white-to-sky rim and a soft blue shadow, holding the
// magnifying glass, the query in deep blue (bound to AppState.searchQuery, with "Search..."
// behind it while empty) and the close symbol. It takes the keyboard when it appears; Escape or
// the close symbol closes it and empties the query.
ThemeSearchField {
    id: field

    readonly property FrutigerAeroPalette colors: FrutigerAeroPalette {}

    width: 290
    horizontalMargin: 12
    verticalMargin: 7
    glassColor: ThemeMix.withAlpha(field.colors.deepBlue, 0.7)
    glassSize: 13
    // The capsule is pale in either scheme: the light scheme's prompt colour.
    promptColor: SystemColors.inScheme(false).placeholder
    textColor: field.colors.deepBlue
    selectionColor: ThemeMix.withAlpha(field.colors.skyBlue, 0.35)
    font.family: "Inter"
    font.pixelSize: 14
    font.weight: Font.Medium
    closeColor: ThemeMix.withAlpha(field.colors.deepBlue, 0.4)
    closeSize: 14

    ThemeShadow {
        anchors.fill: parent
        radius: height / 2
        blurRadius: 6
        offsetY: 3
        color: ThemeMix.withAlpha(field.colors.deepBlue, 0.15)
    }

    ThemeShape {
        objectName: "searchCapsule"
        anchors.fill: parent
        shape: ThemeShape.Capsule
        fillGradient: ThemeGradient {
            start: Qt.point(0.5, 0)
            end: Qt.point(0.5, 1)
            colors: [Qt.rgba(1, 1, 1, 0.88), Qt.rgba(0.85, 0.95, 1.0, 1)]
        }
    }

    // Centred on the outline, over the row.
    ThemeShape {
        objectName: "searchRim"
        z: 2
        anchors.fill: parent
        shape: ThemeShape.Capsule
        strokeWidth: 1.5
        strokeGradient: ThemeGradient {
            start: Qt.point(0, 0)
            end: Qt.point(1, 1)
            colors: [Qt.rgba(1, 1, 1, 0.9), ThemeMix.withAlpha(field.colors.skyBlue, 0.4)]
        }
    }
}
