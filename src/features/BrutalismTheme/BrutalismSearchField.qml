import QtQuick
import Quellbox

// The Brutalism search field, shown while AppState.showSearch is true: exactly 270 wide, cream
// under a 2-point ink stroke, holding the magnifier, the query (bound to AppState.searchQuery,
// "SEARCH" behind it while empty) and the boxed "✕" that closes the search. It takes the
// keyboard when it appears; Escape closes it too.
Item {
    id: field

    readonly property ThemeSearchInput input: query.input
    readonly property BrutalismPalette colors: BrutalismPalette {}

    implicitWidth: 270
    implicitHeight: Math.max(glass.implicitHeight, close.implicitHeight, query.implicitHeight) + 2 * 5

    ThemeShape {
        objectName: "searchFieldFrame"
        anchors.fill: parent
        fillColor: field.colors.cream
        strokeColor: field.colors.inkBlack
        strokeWidth: 2
    }

    Row {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 6

        // No installed font draws "⌕" legibly at 15 points (the fallback's is a speck), so
        // the magnifier is the desktop's vector symbol at that size.
        SystemSymbolIcon {
            id: glass
            objectName: "searchGlyph"
            anchors.verticalCenter: parent.verticalCenter
            symbol: "magnifyingglass"
            pointSize: 15
            color: field.colors.inkBlack
        }

        ThemeSearchQuery {
            id: query
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - glass.width - close.width - 2 * parent.spacing
            prompt: qsTr("SEARCH")
            // The field is cream in either scheme: the light scheme's prompt colour.
            promptColor: SystemColors.inScheme(false).placeholder
            textColor: field.colors.inkBlack
            selectionColor: field.colors.punchYellow
            selectedTextColor: field.colors.inkBlack
            font.family: "Inter"
            font.weight: Font.Bold
            font.pixelSize: 13
        }

        ThemeBarButton {
            id: close
            objectName: "searchClearButton"
            hint: qsTr("Close Search")
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 20
            implicitHeight: 20

            background: ThemeShape {
                strokeColor: field.colors.inkBlack
                strokeWidth: 1.5
            }
            contentItem: Item {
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
            onClicked: query.input.close()
        }
    }
}
