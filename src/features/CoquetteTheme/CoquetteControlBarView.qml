import QtQuick
import Quellbox

// The Coquette control bar: the heart that opens the search (cross-fading with the 270-wide
// field), the folder pills 6 apart, and the round new-folder and settings buttons, 8 apart; 10
// between the three groups. The settings button is a shade fainter than the glyph buttons.
ThemeControlBar {
    id: bar

    readonly property CoquettePalette colors: CoquettePalette {}

    spacing: 10
    pillSpacing: 6
    pillRowPadding: 0
    searchAnimationDuration: 250
    searchAnimationCurve: ThemeAnimation.easeInOut
    searchFadeDuration: 250

    searchButton: Component {
        CoquetteCircleButton {
            objectName: "searchButton"
            glyph: qsTr("♡")
            glyphSize: 14
            glyphColor: bar.colors.dustyMauve
            fillColor: bar.colors.withAlpha(bar.colors.cherryDark, 0.5)
            outlineColor: bar.colors.withAlpha(bar.colors.roseDeep, 0.4)
            onClicked: ThemeControlBarActions.openSearch()
        }
    }

    searchField: Component {
        CoquetteSearchField {
            objectName: "searchField"
            colors: bar.colors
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
                anchors.verticalCenter: parent.verticalCenter
                glyph: qsTr("✦")
                glyphSize: 13
                glyphColor: bar.colors.dustyMauve
                fillColor: bar.colors.withAlpha(bar.colors.cherryDark, 0.5)
                outlineColor: bar.colors.withAlpha(bar.colors.roseDeep, 0.4)
                onClicked: ThemeControlBarActions.newFolder()
            }

            CoquetteCircleButton {
                objectName: "settingsButton"
                anchors.verticalCenter: parent.verticalCenter
                symbol: "gearshape.fill"
                glyphSize: 12
                glyphColor: bar.colors.withAlpha(bar.colors.dustyMauve, 0.7)
                fillColor: bar.colors.withAlpha(bar.colors.cherryDark, 0.35)
                outlineColor: bar.colors.withAlpha(bar.colors.roseDeep, 0.3)
                onClicked: ThemeControlBarActions.openSettings()
            }
        }
    }
}
