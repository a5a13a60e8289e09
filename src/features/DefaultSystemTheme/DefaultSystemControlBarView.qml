import QtQuick
import Quellbox

// The default family's control bar: the search field 300 wide (or the round button that opens
// it), the folder pills 4 apart, and the round new-folder and settings buttons, 20 apart.
ThemeControlBar {
    spacing: 20
    pillSpacing: 4
    pillRowPadding: 2

    searchField: Component {
        DefaultSystemSearchField {
            objectName: "searchField"
            // Not an Animator: in a window not yet drawn, one ticks the main thread until the
            // window is drawn.
            NumberAnimation on opacity {
                from: 0
                to: 1
                duration: 200
            }
        }
    }

    searchButton: Component {
        DefaultSystemCircleButton {
            objectName: "searchButton"
            hint: qsTr("Search")
            symbol: "magnifyingglass"
            onClicked: ThemeControlBarActions.openSearch()
            NumberAnimation on opacity {
                from: 0
                to: 1
                duration: 200
            }
        }
    }

    folderPill: Component {
        FolderPill {}
    }

    buttons: Component {
        Row {
            spacing: 8

            DefaultSystemCircleButton {
                objectName: "newFolderButton"
                hint: qsTr("New Folder")
                symbol: "plus"
                onClicked: ThemeControlBarActions.newFolder()
            }

            DefaultSystemCircleButton {
                objectName: "settingsButton"
                hint: qsTr("Settings")
                symbol: "gearshape.fill"
                onClicked: ThemeControlBarActions.openSettings()
            }
        }
    }
}
