import QtQuick
import Quellbox

// The Liquid Glass control bar: the round glass search button (or the 290-point search capsule
// it opens), the glass folder pills 8 apart, and the new-folder and settings circles, 10
// apart; 14 between the groups. The pills, about 44 high, reach 4 above and below the 36-point
// bar, within the row's overhang. Opening and closing the search runs a spring (response 0.3,
// damping 0.72) and cross-fades the capsule and the button.
ThemeControlBar {
    id: bar

    readonly property int springDuration: ThemeAnimation.springDuration(0.3, 0.72)
    readonly property var springCurve: ThemeAnimation.springCurve(0.3, 0.72)

    spacing: 14
    pillSpacing: 8
    pillRowPadding: 2
    searchAnimationDuration: springDuration
    searchAnimationCurve: springCurve
    searchFadeDuration: springDuration

    searchField: Component {
        LiquidGlassSearchField {
            objectName: "searchField"
        }
    }

    searchButton: Component {
        LiquidGlassIconButton {
            objectName: "searchButton"
            hint: qsTr("Search")
            symbol: "magnifyingglass"
            onClicked: ThemeControlBarActions.openSearch()
        }
    }

    folderPill: Component {
        LiquidGlassFolderPill {}
    }

    buttons: Component {
        Row {
            spacing: 10

            LiquidGlassIconButton {
                objectName: "newFolderButton"
                hint: qsTr("New Folder")
                symbol: "plus"
                onClicked: ThemeControlBarActions.newFolder()
            }

            LiquidGlassIconButton {
                objectName: "settingsButton"
                hint: qsTr("Settings")
                symbol: "gearshape.fill"
                onClicked: ThemeControlBarActions.openSettings()
            }
        }
    }
}
