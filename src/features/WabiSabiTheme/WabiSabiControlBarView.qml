import QtQuick
import Quellbox

// The Wabi-sabi control bar: the search ring (or the 270-wide search field it opens), the
// folder pills 10 apart ("全て" first), and the new-folder and settings rings, 12 apart; 14
// between the three groups. Opening and closing the search eases in and out over 200 ms: the
// group's width follows it and the field and the ring cross-fade.
ThemeControlBar {
    spacing: 14
    pillSpacing: 10
    allLabel: "全て"
    searchAnimationDuration: 200
    searchAnimationCurve: ThemeAnimation.easeInOut
    searchFadeDuration: 200

    searchButton: Component {
        WabiSabiRingButton {
            objectName: "searchButton"
            hint: qsTr("Search")
            symbol: "magnifyingglass"
            ringOpacity: 0.5
            onClicked: ThemeControlBarActions.openSearch()
        }
    }

    searchField: Component {
        WabiSabiSearchField {
            objectName: "searchField"
        }
    }

    folderPill: Component {
        WabiSabiFolderPill {}
    }

    buttons: Component {
        Row {
            spacing: 12

            WabiSabiRingButton {
                objectName: "newFolderButton"
                hint: qsTr("New Folder")
                symbol: "plus"
                onClicked: ThemeControlBarActions.newFolder()
            }

            WabiSabiRingButton {
                objectName: "settingsButton"
                hint: qsTr("Settings")
                symbol: "gearshape"
                onClicked: ThemeControlBarActions.openSettings()
            }
        }
    }
}
