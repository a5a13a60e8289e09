import QtQuick
import Quellbox

// The Brutalism control bar: the search field 270 wide (or the square magnifier that opens it), the
// folder pills 12 apart with folder names upper-cased, then the yellow "+" and the gear, 10
// apart. The search swaps in 80 ms, linearly. The pill row is inset 2 at its ends as at its top
// and bottom, so the row's clip leaves the first and last pills' outer half-strokes whole.
ThemeControlBar {
    spacing: 12
    pillSpacing: 12
    pillRowPadding: 2
    allLabel: "ALL"
    searchAnimationDuration: 80
    searchAnimationCurve: ThemeAnimation.linear

    function labelFor(name: string): string {
        return ThemeText.upperCased(name)
    }

    searchField: Component {
        BrutalismSearchField {
            objectName: "searchField"
            // Not an Animator: in a window not yet drawn, one ticks the main thread until the
            // window is drawn.
            NumberAnimation on opacity {
                from: 0
                to: 1
                duration: 80
            }
        }
    }

    searchButton: Component {
        BrutalismSquareButton {
            objectName: "searchButton"
            hint: qsTr("Search")
            symbol: "magnifyingglass"
            glyphSize: 15
            onClicked: ThemeControlBarActions.openSearch()
            NumberAnimation on opacity {
                from: 0
                to: 1
                duration: 80
            }
        }
    }

    folderPill: Component {
        BrutalismFolderPill {}
    }

    buttons: Component {
        Row {
            spacing: 10

            BrutalismSquareButton {
                id: newFolderButton
                objectName: "newFolderButton"
                hint: qsTr("New Folder")
                glyph: qsTr("+")
                glyphSize: 16
                fillColor: newFolderButton.colors.punchYellow
                onClicked: ThemeControlBarActions.newFolder()
            }

            BrutalismSquareButton {
                objectName: "settingsButton"
                hint: qsTr("Settings")
                symbol: "gearshape.fill"
                glyphSize: 13
                onClicked: ThemeControlBarActions.openSettings()
            }
        }
    }
}
