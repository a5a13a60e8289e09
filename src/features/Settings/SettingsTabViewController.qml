import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quellbox

// The settings window's content: a toolbar of five tabs above the selected tab's page. Every
// page is 550 × 620 and lives as long as the window, so switching tabs never resizes the
// window and each page keeps its state. A page is on screen while the window is shown with
// its tab selected (SettingsPage.appeared / disappeared).
//
// Tabs switch by a click, by Ctrl+Tab and Ctrl+Shift+Tab (next and previous, round the
// ends) and by Ctrl+1 to Ctrl+5. A switch takes the keyboard to the page shown, so nothing
// typed afterwards reaches a control of a page no longer shown; Tab then walks its controls.
//
// A control that stops being shown while it holds the keyboard (its card collapsed, its row
// scrolled away, the window closed) gives it up before anything typed can reach it: the page
// shown takes it, as after a switch.
//
// While the settings file cannot be written a line under the pages says so (they give it their
// foot; the window keeps its size).
Rectangle {
    id: root

    readonly property int pageWidth: 550
    readonly property int pageHeight: 620
    readonly property int tabBarHeight: 56
    readonly property int tabCount: 5
    readonly property bool windowShown: Window.window !== null && Window.window.visible
    readonly property alias currentIndex: pages.currentIndex
    readonly property SettingsPage currentPage: pages.children[pages.currentIndex] as SettingsPage

    // Selects a tab as a click on it does.
    function selectTab(index: int) {
        const button = tabs.children[index] as SettingsTabButton
        if (button)
            button.checked = true
    }

    // A key switches tabs unless a popup (a dialog, an open list of choices) holds the keyboard;
    // the keyboard goes to the page shown, also when its tab was already the selected one.
    function switchByKey(index: int) {
        for (let item = Window.activeFocusItem; item; item = item.parent) {
            if (item === Overlay.overlay)
                return
        }
        const shown = (index + tabCount) % tabCount
        selectTab(shown)
        const page = pages.children[shown] as SettingsPage
        page?.takeKeyboard()
    }

    implicitWidth: pageWidth
    implicitHeight: tabBarHeight + 1 + pageHeight

    // Opened again, the window has no control marked: nothing typed edits what the user did not
    // choose anew.
    onWindowShownChanged: {
        if (!windowShown)
            currentPage?.takeKeyboard()
    }

    KeyboardShownGuard {
        onKeyboardHidden: root.currentPage?.takeKeyboard()
    }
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

    Shortcut {
        sequence: "Ctrl+Tab"
        onActivated: root.switchByKey(root.currentIndex + 1)
    }
    Shortcut {
        sequence: "Ctrl+Shift+Tab"
        onActivated: root.switchByKey(root.currentIndex - 1)
    }
    Shortcut {
        sequence: "Ctrl+1"
        onActivated: root.switchByKey(0)
    }
    Shortcut {
        sequence: "Ctrl+2"
        onActivated: root.switchByKey(1)
    }
    Shortcut {
        sequence: "Ctrl+3"
        onActivated: root.switchByKey(2)
    }
    Shortcut {
        sequence: "Ctrl+4"
        onActivated: root.switchByKey(3)
    }
    Shortcut {
        sequence: "Ctrl+5"
        onActivated: root.switchByKey(4)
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
            Layout.fillHeight: true
            currentIndex: (tabGroup.checkedButton as SettingsTabButton)?.tabIndex ?? 0

            // The page left may hold the keyboard in one of its fields: it moves to the page shown.
            onCurrentIndexChanged: (children[currentIndex] as SettingsPage)?.takeKeyboard()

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
        Rectangle {
            objectName: "saveFailureLine"
            Layout.fillWidth: true
            implicitHeight: saveFailureRow.implicitHeight + 16
            visible: saveStatus.isFailing
            color: ThemeMix.withAlpha(SystemColors.red, 0.12)

            RowLayout {
                id: saveFailureRow
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.margins: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                SystemSymbolIcon {
                    Layout.alignment: Qt.AlignTop
                    symbol: "exclamationmark.triangle.fill"
                    pointSize: 12
                    color: SystemColors.red
                }
                SettingsText {
                    objectName: "saveFailureText"
                    Layout.fillWidth: true
                    text: saveStatus.text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 12
                }
            }
        }
    }

    SettingsSaveStatus {
        id: saveStatus
    }
}
