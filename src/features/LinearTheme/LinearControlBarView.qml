import QtQuick
import Quellbox

// The Linear control bar: the square search button (or the 300-point search field it opens),
// the folder pills 8 apart ("All issues" first), and the square new-folder and settings
// buttons, 8 apart; 16 between the groups. Opening and closing the search eases out over
// 150 ms, the field and the button cross-fading.
ThemeControlBar {
    id: bar

    spacing: 16
    pillSpacing: 8
    pillRowPadding: 2
    allLabel: qsTr("All issues")
    searchAnimationDuration: 150
    searchAnimationCurve: ThemeAnimation.easeOut
    searchFadeDuration: 150

    searchField: Component {
        LinearSearchField {
            objectName: "searchField"
        }
    }

    searchButton: Component {
        LinearIconButton {
            objectName: "searchButton"
            hint: qsTr("Search")
            symbol: "magnifyingglass"
            onClicked: ThemeControlBarActions.openSearch()
        }
    }

    folderPill: Component {
        LinearFolderPill {}
    }

    buttons: Component {
        Row {
            spacing: 8

            LinearIconButton {
                objectName: "newFolderButton"
                hint: qsTr("New Folder")
                symbol: "plus"
                onClicked: ThemeControlBarActions.newFolder()
            }

            LinearIconButton {
                objectName: "settingsButton"
                hint: qsTr("Settings")
                symbol: "gearshape"
                onClicked: ThemeControlBarActions.openSettings()
            }
        }
    }
}
