import QtQuick
import Quellbox

// The Glassmorphism control bar: the round glass search button (or the 300-point search
// capsule it opens), the glass folder pills 12 apart, and the glass new-folder and settings
// buttons, 12 apart; 16 between the groups. Opening and closing the search runs a spring
// (response 0.3, damping 0.7) and cross-fades the capsule and the button.
ThemeControlBar {
    id: bar

    readonly property int springDuration: ThemeAnimation.springDuration(0.3, 0.7)

    spacing: 16
    pillSpacing: 12
    pillRowPadding: 4
    searchAnimationDuration: springDuration
    searchAnimationCurve: ThemeAnimation.springCurve(0.3, 0.7)

    searchField: Component {
        GlassmorphismSearchField {
            objectName: "searchField"
            NumberAnimation on opacity {
                from: 0
                to: 1
                duration: ThemeAnimation.springDuration(0.3, 0.7)
                easing.type: Easing.BezierSpline
                easing.bezierCurve: ThemeAnimation.springCurve(0.3, 0.7)
            }
        }
    }

    searchButton: Component {
        GlassmorphismGlassButton {
            objectName: "searchButton"
            hint: qsTr("Search")
            symbol: "magnifyingglass"
            onClicked: ThemeControlBarActions.openSearch()
            NumberAnimation on opacity {
                from: 0
                to: 1
                duration: ThemeAnimation.springDuration(0.3, 0.7)
                easing.type: Easing.BezierSpline
                easing.bezierCurve: ThemeAnimation.springCurve(0.3, 0.7)
            }
        }
    }

    folderPill: Component {
        GlassmorphismFolderPill {}
    }

    buttons: Component {
        Row {
            spacing: 12

            GlassmorphismGlassButton {
                objectName: "newFolderButton"
                hint: qsTr("New Folder")
                symbol: "plus"
                onClicked: ThemeControlBarActions.newFolder()
            }

            GlassmorphismGlassButton {
                objectName: "settingsButton"
                hint: qsTr("Settings")
                symbol: "gearshape.fill"
                onClicked: ThemeControlBarActions.openSettings()
            }
        }
    }
}
