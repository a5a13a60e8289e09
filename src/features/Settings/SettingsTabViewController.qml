import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quellbox

// The settings window's content: a toolbar of five tabs above the selected tab's page. Every
// page is 550 × 620 and lives as long as the window, so switching tabs never resizes the
// window and each page keeps its state. A page is on screen while the window is shown with
// its tab selected (SettingsPage.appeared / disappeared).
Rectangle {
    id: root

    readonly property int pageWidth: 550
    readonly property int pageHeight: 620
    readonly property int tabBarHeight: 56
    readonly property bool windowShown: Window.window !== null && Window.window.visible
    readonly property alias currentIndex: pages.currentIndex

    // Selects a tab as a click on it does.
    function selectTab(index: int) {
        const button = tabs.children[index] as SettingsTabButton
        if (button)
            button.checked = true
    }

    implicitWidth: pageWidth
    implicitHeight: tabBarHeight + 1 + pageHeight
    color: SystemColors.windowBackground

    // Controls the pages leave to the style draw in the program's own colours.
    palette.window: SystemColors.windowBackground
    palette.windowText: SystemColors.label
    palette.base: SystemColors.controlBackground
    palette.text: SystemColors.label
    palette.button: SystemColors.control
    palette.buttonText: SystemColors.label
    palette.highlight: SystemColors.accent
    palette.highlightedText: "white"
    palette.mid: SystemColors.separator

    ButtonGroup {
        id: tabGroup
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: root.tabBarHeight

            Row {
                id: tabs
                objectName: "settingsTabs"
                anchors.centerIn: parent
                spacing: 4

                SettingsTabButton {
                    objectName: "generalTab"
                    ButtonGroup.group: tabGroup
                    tabIndex: 0
                    symbol: "gearshape"
                    text: qsTr("General", "Settings tab label")
                    checked: true
                }
                SettingsTabButton {
                    objectName: "themesTab"
                    ButtonGroup.group: tabGroup
                    tabIndex: 1
                    symbol: "swatchpalette"
                    text: qsTr("Themes", "Settings tab label")
                }
                SettingsTabButton {
                    objectName: "aiTab"
                    ButtonGroup.group: tabGroup
                    tabIndex: 2
                    symbol: "sparkles"
                    text: qsTr("AI", "Settings tab label")
                }
                SettingsTabButton {
                    objectName: "foldersTab"
                    ButtonGroup.group: tabGroup
                    tabIndex: 3
                    symbol: "folder"
                    text: qsTr("Folders", "Settings tab label")
                }
                SettingsTabButton {
                    objectName: "aboutTab"
                    ButtonGroup.group: tabGroup
                    tabIndex: 4
                    symbol: "info.circle"
                    text: qsTr("About", "Settings tab label")
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: SystemColors.separator
        }
        StackLayout {
            id: pages
            objectName: "settingsPages"
            Layout.preferredWidth: root.pageWidth
            Layout.preferredHeight: root.pageHeight
            currentIndex: (tabGroup.checkedButton as SettingsTabButton)?.tabIndex ?? 0

            GeneralSettingsView {
                isOnScreen: root.windowShown && pages.currentIndex === 0
            }
            ThemeSettingsView {
                isOnScreen: root.windowShown && pages.currentIndex === 1
            }
            AISettingsView {
                isOnScreen: root.windowShown && pages.currentIndex === 2
            }
            FoldersSettingsView {
                isOnScreen: root.windowShown && pages.currentIndex === 3
            }
            AboutView {
                isOnScreen: root.windowShown && pages.currentIndex === 4
            }
        }
    }
}
