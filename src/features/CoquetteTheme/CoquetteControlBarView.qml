import QtQuick
import Quellbox

// The Coquette control bar: the heart that opens the search (cross-fading with the 270-wide
// field), the folder pills 6 apart, and the round new-folder and settings buttons, 8 apart; 10
// between the three groups. The settings button is a shade fainter than the glyph buttons.
ThemeControlBar {
    spacing: 10
    pillSpacing: 6
    pillRowPadding: 0
    searchAnimationDuration: 250
    searchAnimationCurve: ThemeAnimation.easeInOut
    searchFadeDuration: 250

    searchButton: Component {
        CoquetteCircleButton {
            objectName: "searchButton"
            hint: qsTr("Search")
            glyph: qsTr("♡")
            glyphSize: 14
            glyphOpacity: 1
            fillOpacity: 0.5
            outlineOpacity: 0.4
            onClicked: ThemeControlBarActions.openSearch()
        }
    }

    searchField: Component {
        CoquetteSearchField {
            objectName: "searchField"
        }
    }

    folderPill: Component {
        CoquetteFolderPill {}
    }

    buttons: Component {
        Row {
            spacing: 8

            CoquetteCircleButton {
                objectName: "newFolderButton"
                hint: qsTr("New Folder")
                anchors.verticalCenter: parent.verticalCenter
                glyph: qsTr("✦")
                glyphSize: 13
                glyphOpacity: 1
                fillOpacity: 0.5
                outlineOpacity: 0.4
                onClicked: ThemeControlBarActions.newFolder()
            }

            CoquetteCircleButton {
                objectName: "settingsButton"
                hint: qsTr("Settings")
                anchors.verticalCenter: parent.verticalCenter
                symbol: "gearshape.fill"
                glyphSize: 12
                // A shade fainter than the glyph buttons.
                glyphOpacity: 0.7
                fillOpacity: 0.35
                outlineOpacity: 0.3
                onClicked: ThemeControlBarActions.openSettings()
            }
        }
    }
}
