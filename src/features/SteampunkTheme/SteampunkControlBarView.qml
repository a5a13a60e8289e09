import QtQuick
import Quellbox

// The Steampunk control bar: the brass search disc (or the 300-point search group it opens),
// the folder pills 12 apart with "Master Ledger" first, and the brass new-folder and settings
// discs, 12 apart; 16 between the three groups. Opening and closing the search eases in and out
// over 200 ms: the group's width follows and the field and the disc cross-fade.
ThemeControlBar {
    spacing: 16
    pillSpacing: 12
    pillRowPadding: 4
    allLabel: qsTr("Master Ledger")
    searchAnimationDuration: 200
    searchAnimationCurve: ThemeAnimation.easeInOut
    searchFadeDuration: 200

    searchButton: Component {
        SteampunkBrassDisc {
            objectName: "searchButton"
            hint: qsTr("Search")
            symbol: "magnifyingglass"
            onClicked: ThemeControlBarActions.openSearch()
        }
    }

    searchField: Component {
        SteampunkSearchField {
            objectName: "searchField"
        }
    }

    folderPill: Component {
        SteampunkFolderPill {}
    }

    buttons: Component {
        Row {
            spacing: 12

            SteampunkBrassDisc {
                objectName: "newFolderButton"
                hint: qsTr("New Folder")
                symbol: "plus"
                onClicked: ThemeControlBarActions.newFolder()
            }

            SteampunkBrassDisc {
                objectName: "settingsButton"
                hint: qsTr("Settings")
                symbol: "gearshape.fill"
                onClicked: ThemeControlBarActions.openSettings()
            }
        }
    }
}
