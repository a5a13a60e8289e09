import QtQuick
import Quellbox

// The Fairycore search field, shown while AppState.showSearch is true: 270 wide on a midnight
// plate rounded by 8 with a faint sage outline, holding a sage "✦", the rosewater query (the
// prompt "wander..." behind it while empty) and "✕", which closes the search as Escape does.
ThemeSearchPlate {
    id: field

    readonly property FairycorePalette colors: FairycorePalette {}

    width: 270

    ThemeShape {
        objectName: "searchFieldPlate"
        anchors.fill: parent
        radius: 8
        fillColor: ThemeMix.withAlpha(field.colors.midnightForest, 0.8)
        strokeColor: ThemeMix.withAlpha(field.colors.sage, 0.3)
        strokeWidth: 1
    }

    // qmllint disable unqualified
    glyph: Text {
        objectName: "searchGlyph"
        text: qsTr("✦")
        font.family: "Inter"
        font.pixelSize: 11
        color: field.colors.sage
    }
    // qmllint enable unqualified

    prompt: qsTr("wander...")
    // The plate is night-dark in either scheme: the prompt takes the dark scheme's placeholder
    // colour.
    promptColor: SystemColors.inScheme(true).placeholder
    textColor: field.colors.rosewater
    selectionColor: ThemeMix.withAlpha(field.colors.sage, 0.45)
    selectedTextColor: field.colors.rosewater
    font.family: "Inter"
    font.pixelSize: 13

    // qmllint disable unqualified
    closeMark: Text {
        objectName: "searchClearMark"
        text: qsTr("✕")
        font.family: "Inter"
        font.pixelSize: 10
        font.weight: Font.Medium
        color: ThemeMix.withAlpha(field.colors.heather, 0.7)
    }
    // qmllint enable unqualified
}
