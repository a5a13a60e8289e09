import QtQuick
import Quellbox

// The Frutiger Aero control bar: the glossy search orb (or the 290-point search capsule it
// opens), the glossy folder pills 8 apart, and the green new-folder orb and the blue settings
// orb, 10 apart; 14 between the groups. Opening and closing the search runs a spring (response
// 0.3, damping 0.7) on which the capsule and the orb cross-fade.
ThemeControlBar {
    id: bar

    spacing: 14
    pillSpacing: 8
    pillRowPadding: 4
    searchAnimationDuration: ThemeAnimation.springDuration(0.3, 0.7)
    searchAnimationCurve: ThemeAnimation.springCurve(0.3, 0.7)
    searchFadeDuration: ThemeAnimation.springDuration(0.3, 0.7)

    searchField: Component {
        FrutigerAeroSearchField {
            objectName: "searchField"
        }
    }

    searchButton: Component {
        FrutigerAeroOrbButton {
            objectName: "searchButton"
            hint: qsTr("Search")
            symbol: "magnifyingglass"
            symbolSize: 14
            tint: colors.skyBlue
            onClicked: ThemeControlBarActions.openSearch()
        }
    }

    folderPill: Component {
        FrutigerAeroFolderPill {}
    }

    buttons: Component {
        Row {
            spacing: 10

            FrutigerAeroOrbButton {
                objectName: "newFolderButton"
                hint: qsTr("New Folder")
                    symbol: "plus"
                symbolSize: 15
                tint: colors.leafGreen
                onClicked: ThemeControlBarActions.newFolder()
            }

            FrutigerAeroOrbButton {
                objectName: "settingsButton"
                hint: qsTr("Settings")
                    symbol: "gearshape.fill"
                symbolSize: 14
                tint: colors.skyBlue
                onClicked: ThemeControlBarActions.openSettings()
            }
        }
    }
}
