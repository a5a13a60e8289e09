import QtQuick
import Quellbox

// The Hacker Terminal control bar, a shell prompt: the "$_" key (or the 280-point "$" prompt row
// it opens), the folder paths 8 apart ("/ALL", then "/" and each folder's name upper-cased), and
// the "[+]" and "[CFG]" keys, 10 apart; 14 between the groups. Opening and closing the search
// swaps and cross-fades the key and the row over 150 ms, easing in and out.
ThemeControlBar {
    spacing: 14
    pillSpacing: 8
    // The selected pill's glow reaches 3 past its ends; the row's clip leaves it whole.
    pillRowPadding: 4
    allLabel: "/ALL"
    searchAnimationDuration: 150
    searchAnimationCurve: ThemeAnimation.easeInOut
    searchFadeDuration: 150

    function labelFor(name: string): string {
        return "/" + ThemeText.upperCased(name)
    }

    searchField: Component {
        HackerTerminalSearchField {
            objectName: "searchField"
        }
    }

    searchButton: Component {
        HackerTerminalKey {
            id: searchKey
            objectName: "searchButton"
            hint: qsTr("Search")
            text: "$_"
            pixelSize: 13
            horizontalPadding: 10
            verticalPadding: 5
            textColor: searchKey.colors.matrixGreen
            strokeColor: ThemeMix.withAlpha(searchKey.colors.dimGreen, 0.6)
            onClicked: ThemeControlBarActions.openSearch()
        }
    }

    folderPill: Component {
        HackerTerminalFolderPill {}
    }

    buttons: Component {
        Row {
            spacing: 10

            HackerTerminalKey {
                id: newFolderKey
                objectName: "newFolderButton"
                hint: qsTr("New Folder")
                anchors.verticalCenter: parent.verticalCenter
                text: "[+]"
                pixelSize: 13
                textColor: Qt.rgba(0, 1, 0, 1)
                strokeColor: Qt.rgba(0, 0.7, 0, 0.7)
                onClicked: ThemeControlBarActions.newFolder()
            }

            HackerTerminalKey {
                id: settingsKey
                objectName: "settingsButton"
                hint: qsTr("Settings")
                anchors.verticalCenter: parent.verticalCenter
                text: "[CFG]"
                pixelSize: 11
                textColor: settingsKey.colors.dimGreen
                strokeColor: ThemeMix.withAlpha(settingsKey.colors.dimGreen, 0.5)
                onClicked: ThemeControlBarActions.openSettings()
            }
        }
    }
}
