import QtQuick
import Quellbox

// The default family's control bar, 28 high: the search field (or the button that opens it),
// the folder pills ("All" first) in a row that scrolls sideways, and the new-folder and
// settings buttons. Nothing here takes the keyboard but the search field.
Item {
    id: bar

    implicitHeight: 28

    Row {
        id: row
        anchors.fill: parent
        anchors.leftMargin: ThemeMetrics.controlBarPaddingLeft
        anchors.rightMargin: ThemeMetrics.controlBarPaddingRight
        spacing: 20

        Item {
            id: searchGroup
            objectName: "searchGroup"
            anchors.verticalCenter: parent.verticalCenter
            width: AppState.showSearch ? 300 : 28
            height: 28
            Behavior on width {
                NumberAnimation {
                    duration: 200
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: ThemeAnimation.easeInOut
                }
            }

            Loader {
                objectName: "searchFieldLoader"
                active: AppState.showSearch
                sourceComponent: DefaultSystemSearchField {
                    objectName: "searchField"
                    // Not an Animator: in a window not yet drawn, one ticks the main thread
                    // until the window is drawn.
                    NumberAnimation on opacity {
                        from: 0
                        to: 1
                        duration: 200
                    }
                }
            }

            Loader {
                active: !AppState.showSearch
                sourceComponent: DefaultSystemCircleButton {
                    objectName: "searchButton"
                    symbol: "magnifyingglass"
                    onClicked: AppState.showSearch = true
                    NumberAnimation on opacity {
                        from: 0
                        to: 1
                        duration: 200
                    }
                }
            }
        }

        Flickable {
            id: folderRow
            objectName: "folderRow"
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - searchGroup.width - buttons.width - 2 * row.spacing
            height: 28
            contentWidth: pills.width
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentWidth > width
            clip: true

            Row {
                id: pills
                height: parent.height
                leftPadding: 2
                rightPadding: 2
                spacing: 4

                FolderPill {
                    objectName: "allFolderPill"
                    anchors.verticalCenter: parent.verticalCenter
                    folderId: null
                    name: qsTr("All")
                    clipCount: 0
                }

                Repeater {
                    model: FolderListModel {}
                    delegate: FolderPill {
                        objectName: "folderPill"
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
        }

        Row {
            id: buttons
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            DefaultSystemCircleButton {
                objectName: "newFolderButton"
                symbol: "plus"
                onClicked: AppState.showFolderCreation = true
            }

            DefaultSystemCircleButton {
                objectName: "settingsButton"
                symbol: "gearshape.fill"
                onClicked: SettingsWindowManager.showSettingsWindow()
            }
        }
    }
}
