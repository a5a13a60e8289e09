import QtQuick
import Quellbox

// The Y2K Chrome control bar: the violet sparkle tile that opens the search (cross-fading with
// the 290-wide field over 200 ms, easing in and out), the folder chips 8 apart with names in
// capitals and "ALL" first, and the violet "+" and silver gear tiles, 8 apart; 12 between the
// three groups.
ThemeControlBar {
    id: bar

    spacing: 12
    pillSpacing: 8
    pillRowPadding: 1
    allLabel: qsTr("ALL")
    searchAnimationDuration: 200
    searchAnimationCurve: ThemeAnimation.easeInOut
    searchFadeDuration: 200

    // Display only: the menu, rename and drop keep the stored name.
    function labelFor(name: string): string {
        return ThemeText.upperCased(name)
    }

    searchButton: Component {
        Y2KChromeIconTile {
            objectName: "searchButton"
            hint: qsTr("Search")
            symbol: "sparkles"
            symbolSize: 14
            onClicked: ThemeControlBarActions.openSearch()
        }
    }

    searchField: Component {
        Y2KChromeSearchField {
            objectName: "searchField"
        }
    }

    folderPill: Component {
        Y2KChromeFolderPill {}
    }

    buttons: Component {
        Row {
            spacing: 8

            Y2KChromeIconTile {
                objectName: "newFolderButton"
                hint: qsTr("New Folder")
                symbol: "plus"
                symbolSize: 13
                onClicked: ThemeControlBarActions.newFolder()
            }

            Y2KChromeIconTile {
                id: settingsTile
                objectName: "settingsButton"
                hint: qsTr("Settings")
                symbol: "gearshape.fill"
                symbolSize: 13
                tint: settingsTile.colors.chromeSilver
                symbolOpacity: 0.8
                fillOpacity: 0.08
                strokeOpacity: 0.25
                onClicked: ThemeControlBarActions.openSettings()
            }
        }
    }
}
