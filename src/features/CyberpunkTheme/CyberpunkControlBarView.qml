import QtQuick
import Quellbox

// The Cyberpunk control bar, read like a terminal prompt: the boxed magnifier (or the 300-point
// "SYS.SEARCH_>" box it opens), the folder pills 12 apart with folder names upper-cased and
// "ROOT_DIR" for all clips, then the green "[+]" and the grey gear, 12 apart; 16 between the
// groups. The search box and the magnifier cross-fade over 0.2 s, easing in and out.
ThemeControlBar {
    spacing: 16
    pillSpacing: 12
    // Room for the glow of the first and last pills at the row's ends.
    pillRowPadding: 4
    allLabel: "ROOT_DIR"
    searchAnimationDuration: 200
    searchAnimationCurve: ThemeAnimation.easeInOut
    searchFadeDuration: 200

    function labelFor(name: string): string {
        return ThemeText.upperCased(name)
    }

    searchField: Component {
        CyberpunkSearchField {
            objectName: "searchField"
        }
    }

    searchButton: Component {
        CyberpunkBoxButton {
            id: toggle
            objectName: "searchButton"
            hint: qsTr("Search")
            symbol: "magnifyingglass"
            tone: toggle.colors.neonCyan
            // The 16-point symbol's box, 18 square, padded 8 on every side.
            implicitWidth: 34
            implicitHeight: 34
            onClicked: ThemeControlBarActions.openSearch()
        }
    }

    folderPill: Component {
        CyberpunkFolderPill {}
    }

    buttons: Component {
        Row {
            spacing: 12

            CyberpunkBoxButton {
                id: newFolder
                objectName: "newFolderButton"
                hint: qsTr("New Folder")
                glyph: "[+]"
                glyphSize: 14
                tone: newFolder.colors.terminalGreen
                onClicked: ThemeControlBarActions.newFolder()
            }

            CyberpunkBoxButton {
                id: settings
                objectName: "settingsButton"
                hint: qsTr("Settings")
                symbol: "gearshape.fill"
                tone: settings.colors.steelGrey
                onClicked: ThemeControlBarActions.openSettings()
            }
        }
    }
}
