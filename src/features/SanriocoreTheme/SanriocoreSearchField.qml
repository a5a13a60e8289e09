import QtQuick
import Quellbox

// The Sanriocore search capsule, shown while AppState.showSearch is true: 280 wide, petal pink
// at 0.7 with a rose outline straddling its edge, holding a rose "✦", the plum query (the
// prompt "Search..." behind it while empty) and "✕", which closes the search as Escape does.
// The capsule is pastel in both schemes, so its prompt takes the light scheme's colour.
ThemeSearchPlate {
    id: field

    readonly property SanriocorePalette colors: SanriocorePalette {}

    width: 280

    ThemeShape {
        objectName: "searchCapsule"
        anchors.fill: parent
        shape: ThemeShape.Capsule
        fillColor: ThemeMix.withAlpha(field.colors.petalPink, 0.7)
        strokeColor: ThemeMix.withAlpha(field.colors.roseAccent, 0.4)
        strokeWidth: 1
    }

    // qmllint disable unqualified
    glyph: Text {
        objectName: "searchGlyph"
        text: qsTr("✦")
        font.family: "Inter"
        font.pixelSize: 13
        color: field.colors.roseAccent
    }
    // qmllint enable unqualified

    promptColor: SystemColors.inScheme(false).placeholder
    textColor: field.colors.barPlum
    selectionColor: ThemeMix.withAlpha(field.colors.roseAccent, 0.35)
    selectedTextColor: field.colors.barPlum
    font.family: "Inter"
    font.pixelSize: 13
    font.weight: Font.DemiBold

    // qmllint disable unqualified
    closeMark: Text {
        text: qsTr("✕")
        font.family: "Inter"
        font.pixelSize: 10
        font.weight: Font.Bold
        color: field.colors.barPurple
    }
    // qmllint enable unqualified
}
