import QtQuick
import Quellbox

// The Pixel Art control bar: the white magnifier tile (or the 300-point search field it
// opens), the folder pills 12 apart with folder names in capitals, then the green "+" tile and
// the grey gear tile, 12 apart; 16 between the groups. The search swaps in 100 ms, linearly,
// the field and the tile cross-fading.
ThemeControlBar {
    spacing: 16
    pillSpacing: 12
    pillRowPadding: 4
    allLabel: "ALL"
    searchAnimationDuration: 100
    searchAnimationCurve: ThemeAnimation.linear
    searchFadeDuration: 100

    function labelFor(name: string): string {
        return ThemeText.upperCased(name)
    }

    searchField: Component {
        PixelArtSearchField {
            objectName: "searchField"
        }
    }

    searchButton: Component {
        PixelArtTile {
            objectName: "searchButton"
            hint: qsTr("Search")
            symbol: "magnifyingglass"
            padding: 8
            implicitWidth: implicitContentWidth + leftPadding + rightPadding
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            onClicked: ThemeControlBarActions.openSearch()
        }
    }

    folderPill: Component {
        PixelArtFolderPill {}
    }

    buttons: Component {
        Row {
            spacing: 12

            PixelArtTile {
                objectName: "newFolderButton"
                hint: qsTr("New Folder")
                glyph: qsTr("+")
                fillColor: Qt.rgba(0.2, 0.8, 0.2, 1)
                onClicked: ThemeControlBarActions.newFolder()
            }

            PixelArtTile {
                objectName: "settingsButton"
                hint: qsTr("Settings")
                symbol: "gearshape.fill"
                fillColor: Qt.rgba(0.7, 0.7, 0.7, 1)
                onClicked: ThemeControlBarActions.openSettings()
            }
        }
    }
}
