import QtQuick
import QtQuick.Layouts
import Quellbox

// The Steampunk search group, shown while AppState.showSearch is true: 300 wide, black at 0.4
// over the leather, rounded by 4, under a 1-point brass outline shading from dark at the
// top-left to light at the bottom-right, straddling its edge. It holds the brass magnifying
// glass, the query in medium serif brass ("Search Archive..." behind it while empty) and the
// dark brass close symbol, which closes the search as Escape does. The group is dark in both
// schemes, so its prompt takes the dark scheme's colour.
Item {
    id: field

    readonly property SteampunkPalette colors: SteampunkPalette {}
    readonly property ThemeSearchInput input: query.input

    width: 300
    implicitHeight: row.implicitHeight + 12
    height: implicitHeight

    ThemeShape {
        objectName: "searchGround"
        anchors.fill: parent
        radius: 4
        fillColor: Qt.rgba(0, 0, 0, 0.4)
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.topMargin: 6
        anchors.bottomMargin: 6
        spacing: 6

        SystemSymbolIcon {
            objectName: "searchGlass"
            symbol: "magnifyingglass"
            color: field.colors.brassLight
            pointSize: 13
        }

        ThemeSearchQuery {
            id: query
            Layout.fillWidth: true
            prompt: qsTr("Search Archive...")
            promptColor: SystemColors.inScheme(true).placeholder
            textColor: field.colors.brassLight
            selectionColor: ThemeMix.withAlpha(field.colors.brassLight, 0.35)
            selectedTextColor: field.colors.brassLight
            font.family: "Noto Serif"
            font.pixelSize: 14
            font.weight: Font.Medium
        }

        ThemeBarButton {
            objectName: "searchClearButton"
            hint: qsTr("Close Search")
            implicitWidth: implicitContentWidth + leftPadding + rightPadding
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            contentItem: SystemSymbolIcon {
                objectName: "searchClearSymbol"
                symbol: "xmark.circle.fill"
                color: field.colors.brassDark
                pointSize: 13
            }
            onClicked: query.input.close()
        }
    }

    // Centred on the edge: half of it lies outside the group.
    ThemeShape {
        objectName: "searchOutline"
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
