import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quellbox

// The settings window's content: a row of tab buttons above the selected tab's page, every
// page 550 × 620 so switching tabs never resizes the window. The tabs are added here.
Rectangle {
    id: root

    readonly property int pageWidth: 550
    readonly property int pageHeight: 620
    readonly property int tabBarHeight: 52

    implicitWidth: pageWidth
    implicitHeight: tabBarHeight + 1 + pageHeight
    color: SystemColors.windowBackground

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        TabBar {
            id: tabs
            objectName: "settingsTabs"
            Layout.fillWidth: true
            Layout.preferredHeight: root.tabBarHeight
            background: Item {}
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: SystemColors.separator
        }
        StackLayout {
            objectName: "settingsPages"
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: tabs.currentIndex
        }
    }
}
