import QtQuick
import Quellbox

// The Classic Mac control bar: "FIND" (or the 300-wide "Find:" box), the folder pills 12 apart
// with "System" first, and "NEW" and "CFG" 8 apart; 16 between the three groups. Nothing moves:
// the search box replaces the button at once.
ThemeControlBar {
    spacing: 16
    pillSpacing: 12
    pillRowPadding: 4
    // Shown as it stands, like the folders' names.
    allLabel: "System"
    searchAnimationDuration: 0

    searchField: Component {
        ClassicMacSearchBox {
            objectName: "searchField"
        }
    }

    searchButton: Component {
        ClassicMacBarButton {
            objectName: "searchButton"
            hint: qsTr("Search")
            text: qsTr("FIND")
            onClicked: ThemeControlBarActions.openSearch()
        }
    }

    folderPill: Component {
        ClassicMacFolderPill {}
    }

    buttons: Component {
        Row {
            spacing: 8

            ClassicMacBarButton {
                objectName: "newFolderButton"
                hint: qsTr("New Folder")
                text: qsTr("NEW")
                onClicked: ThemeControlBarActions.newFolder()
            }

            ClassicMacBarButton {
                objectName: "settingsButton"
                hint: qsTr("Settings")
                text: qsTr("CFG")
                onClicked: ThemeControlBarActions.openSettings()
            }
        }
    }
}
