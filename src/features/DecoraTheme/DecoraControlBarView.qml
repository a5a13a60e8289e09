import QtQuick
import Quellbox

// The Decora control bar: the neon star that opens the search (cross-fading with the 270-wide
// dark field), the folder pills 6 apart, and the square "+" and settings buttons, 7 apart; 10
// between the three groups. Opening and closing ease in and out over 150 ms. Pills show their
// folder's name upper-cased, the all-folders pill "ALL ★".
ThemeControlBar {
    function labelFor(name: string): string {
        return ThemeText.upperCased(name)
    }

    spacing: 10
    pillSpacing: 6
    allLabel: qsTr("ALL ★")
    searchAnimationDuration: 150
    searchAnimationCurve: ThemeAnimation.easeInOut
    searchFadeDuration: 150

    searchButton: Component {
        DecoraSquareButton {
            objectName: "searchButton"
            hint: qsTr("Search")
            glyph: qsTr("★")
            glyphSize: 14
            neon: colors.hotPink
            onClicked: ThemeControlBarActions.openSearch()
        }
    }

    searchField: Component {
        DecoraSearchField {
            objectName: "searchField"
        }
    }

    folderPill: Component {
        DecoraFolderPill {}
    }

    buttons: Component {
        Row {
            spacing: 7

            DecoraSquareButton {
                objectName: "newFolderButton"
                hint: qsTr("New Folder")
                glyph: qsTr("+")
                glyphSize: 16
                neon: colors.elecBlue
                onClicked: ThemeControlBarActions.newFolder()
            }

            DecoraSquareButton {
                objectName: "settingsButton"
                hint: qsTr("Settings")
                symbol: "gearshape.fill"
                glyphSize: 13
                neon: colors.lavPurple
                outlineOpacity: 0.7
                onClicked: ThemeControlBarActions.openSettings()
            }
        }
    }
}
