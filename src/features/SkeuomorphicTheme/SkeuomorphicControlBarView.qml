import QtQuick
import Quellbox

// The Skeuomorphic control bar: the leather magnifier tile (or the 280-point paper search field
// it opens), the paper and gold folder tabs 8 apart, and the leather new-folder and settings
// tiles, 10 apart; 14 between the groups. The search swaps in 350 ms, easing in and out, the
// field and the tile cross-fading.
ThemeControlBar {
    spacing: 14
    pillSpacing: 8
    pillRowPadding: 2
    searchAnimationDuration: 350
    searchAnimationCurve: ThemeAnimation.easeInOut
    searchFadeDuration: 350

    searchField: Component {
        SkeuomorphicSearchField {
            objectName: "searchField"
        }
    }

    searchButton: Component {
        SkeuomorphicLeatherTile {
            objectName: "searchButton"
            hint: qsTr("Search")
            symbol: "magnifyingglass"
            pointSize: 14
            onClicked: ThemeControlBarActions.openSearch()
        }
    }

    folderPill: Component {
        SkeuomorphicFolderPill {}
    }

    buttons: Component {
        Row {
            spacing: 10

            SkeuomorphicLeatherTile {
                objectName: "newFolderButton"
                hint: qsTr("New Folder")
                symbol: "plus"
                pointSize: 14
                onClicked: ThemeControlBarActions.newFolder()
            }

            SkeuomorphicLeatherTile {
                objectName: "settingsButton"
                hint: qsTr("Settings")
                symbol: "gearshape.fill"
                pointSize: 13
                onClicked: ThemeControlBarActions.openSettings()
            }
        }
    }
}
