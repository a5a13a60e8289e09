import QtQuick
import Quellbox

// The Sanriocore control bar: the rose "✦" disc that opens the search (the 280-wide capsule),
// the folder pills 6 apart ("All ♡" first), and the "✦" new-folder and gear settings discs, 8
// apart; 10 between the three groups. Opening and closing the search runs a spring (response
// 0.3, damping 0.8): the group's width follows it and the control that appears fades in on it.
ThemeControlBar {
    spacing: 10
    pillSpacing: 6
    pillRowPadding: 0
    allLabel: qsTr("All ♡")
    searchAnimationDuration: ThemeAnimation.springDuration(0.3, 0.8)
    searchAnimationCurve: ThemeAnimation.springCurve(0.3, 0.8)

    searchButton: Component {
        SanriocoreDiscButton {
            objectName: "searchButton"
            hint: qsTr("Search")
            glyphSize: 15
            onClicked: ThemeControlBarActions.openSearch()
            NumberAnimation on opacity {
                from: 0
                to: 1
                duration: ThemeAnimation.springDuration(0.3, 0.8)
                easing.type: Easing.BezierSpline
                easing.bezierCurve: ThemeAnimation.springCurve(0.3, 0.8)
            }
        }
    }

    searchField: Component {
        SanriocoreSearchField {
            objectName: "searchField"
            NumberAnimation on opacity {
                from: 0
                to: 1
                duration: ThemeAnimation.springDuration(0.3, 0.8)
                easing.type: Easing.BezierSpline
                easing.bezierCurve: ThemeAnimation.springCurve(0.3, 0.8)
            }
        }
    }

    folderPill: Component {
        SanriocoreFolderPill {}
    }

    buttons: Component {
        Row {
            spacing: 8

            SanriocoreDiscButton {
                objectName: "newFolderButton"
                hint: qsTr("New Folder")
                anchors.verticalCenter: parent.verticalCenter
                glyphSize: 14
                onClicked: ThemeControlBarActions.newFolder()
            }

            SanriocoreDiscButton {
                objectName: "settingsButton"
                hint: qsTr("Settings")
                anchors.verticalCenter: parent.verticalCenter
                symbol: "gearshape.fill"
                glyphSize: 13
                discColor: ThemeMix.withAlpha(colors.lavender, 0.5)
                onClicked: ThemeControlBarActions.openSettings()
            }
        }
    }
}
