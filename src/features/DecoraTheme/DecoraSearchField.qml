import QtQuick
import Quellbox

// The Decora search field, shown while AppState.showSearch is true: 270 wide on black at 0.8,
// rounded by 6 under a 1.5-point hot-pink outline, holding a pink "★", the query in bold white
// ("FIND!!" behind it while empty) and a blue "✕", which closes the search as Escape does. The
// field is dark in either scheme, so its prompt takes the dark scheme's placeholder colour.
ThemeSearchPlate {
    id: field

    readonly property DecoraPalette colors: DecoraPalette {}

    width: 270

    ThemeShape {
        objectName: "searchFieldPlate"
        anchors.fill: parent
        radius: 6
        fillColor: ThemeMix.withAlpha(field.colors.black, 0.8)
        strokeColor: field.colors.hotPink
        strokeWidth: 1.5
    }

    // qmllint disable unqualified
    glyph: Text {
        objectName: "searchGlyph"
        text: qsTr("★")
        textFormat: Text.PlainText
        font.family: "Inter"
        font.pixelSize: 12
        font.weight: Font.Black
        color: field.colors.hotPink
    }
    // qmllint enable unqualified

    prompt: qsTr("FIND!!")
    promptColor: SystemColors.inScheme(true).placeholder
    textColor: "white"
    selectionColor: ThemeMix.withAlpha(field.colors.hotPink, 0.5)
    selectedTextColor: "white"
    font.family: "Inter"
    font.pixelSize: 13
    font.weight: Font.Bold

    // qmllint disable unqualified
    closeMark: Text {
        text: qsTr("✕")
        textFormat: Text.PlainText
        font.family: "Inter"
        font.pixelSize: 10
        font.weight: Font.Black
        color: field.colors.elecBlue
    }
    // qmllint enable unqualified
}
