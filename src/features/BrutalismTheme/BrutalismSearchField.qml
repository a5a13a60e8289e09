import QtQuick
import Quellbox

// The Brutalism search field, shown while AppState.showSearch is true: exactly 270 wide, cream
// under a 2-point ink stroke, holding the magnifier, the query (bound to AppState.searchQuery,
// "SEARCH" behind it while empty) and the boxed "✕" that closes the search. It takes the
// keyboard when it appears; Escape closes it too.
ThemeSearchField {
    id: field

    readonly property BrutalismPalette colors: BrutalismPalette {}

    implicitWidth: 270

    ThemeShape {
        objectName: "searchFieldFrame"
        anchors.fill: parent
        fillColor: field.colors.cream
        strokeColor: field.colors.inkBlack
        strokeWidth: 2
    }

    // No installed font draws "⌕" legibly at 15 points (the fallback's is a speck), so the
    // magnifier is the desktop's vector symbol at that size.
    // qmllint disable unqualified
    glyph: SystemSymbolIcon {
        objectName: "searchGlyph"
        symbol: "magnifyingglass"
        pointSize: 15
        color: field.colors.inkBlack
    }
    // qmllint enable unqualified

    prompt: qsTr("SEARCH")
    // The field is cream in either scheme: the light scheme's prompt colour.
    promptColor: SystemColors.inScheme(false).placeholder
    textColor: field.colors.inkBlack
    selectionColor: field.colors.punchYellow
    selectedTextColor: field.colors.inkBlack
    font.family: "Inter"
    font.weight: Font.Bold
    font.pixelSize: 13

    closeWidth: 20
    closeHeight: 20
    closeBackground: ThemeShape {
        strokeColor: field.colors.inkBlack
        strokeWidth: 1.5
    }
    // qmllint disable unqualified
    closeMark: Item {
        Text {
            anchors.centerIn: parent
            text: qsTr("✕")
            textFormat: Text.PlainText
            font.family: "Inter"
            font.weight: Font.Black
            font.pixelSize: 12
            color: field.colors.inkBlack
        }
    }
    // qmllint enable unqualified
}
