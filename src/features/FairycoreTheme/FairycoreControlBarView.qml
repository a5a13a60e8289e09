import QtQuick
import Quellbox

// The Fairycore control bar: the "✦" circle that opens the search (cross-fading with the
// 270-wide field on a soft spring), the folder pills 6 apart, and the round "✦" new-folder and
// gear settings buttons, 8 apart; 10 between the three groups. The gear circle is heather, the
// glyph circles sage.
ThemeControlBar {
    spacing: 10
    pillSpacing: 6
    pillRowPadding: 0
    searchAnimationDuration: ThemeAnimation.springDuration(0.4, 0.8)
    searchAnimationCurve: ThemeAnimation.springCurve(0.4, 0.8)
    searchFadeDuration: ThemeAnimation.springDuration(0.4, 0.8)

    searchButton: Component {
        FairycoreCircleButton {
            objectName: "searchButton"
            hint: qsTr("Search")
            glyph: qsTr("✦")
            glyphSize: 13
            onClicked: ThemeControlBarActions.openSearch()
        }
    }

    searchField: Component {
        FairycoreSearchField {
            objectName: "searchField"
        }
    }

    folderPill: Component {
        FairycoreFolderPill {}
    }

    buttons: Component {
        Row {
            spacing: 8

            FairycoreCircleButton {
                objectName: "newFolderButton"
                hint: qsTr("New Folder")
                anchors.verticalCenter: parent.verticalCenter
                glyph: qsTr("✦")
                glyphSize: 12
                    onClicked: ThemeControlBarActions.newFolder()
            }

            FairycoreCircleButton {
                id: settingsButton
                objectName: "settingsButton"
                hint: qsTr("Settings")
                anchors.verticalCenter: parent.verticalCenter
                symbol: "gearshape.fill"
                glyphSize: 12
                tint: settingsButton.colors.heather
                glyphOpacity: 0.8
                fillOpacity: 0.1
                outlineOpacity: 0.22
                onClicked: ThemeControlBarActions.openSettings()
            }
        }
    }
}
