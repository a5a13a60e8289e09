pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quellbox

// The installed applications, icon and name, one of them selectable; "Add" reports the
// chosen application's name.
SettingsDialog {
    id: dialog

    required property InstalledApplicationListModel applications
    readonly property string selectedName: list.count > 0 ? applications.nameAt(list.currentIndex) : ""

    signal chosen(string name)

    objectName: "applicationPickerDialog"
    title: qsTr("Add Application")
    confirmText: qsTr("Add")
    confirmEnabled: selectedName !== ""
    width: 340

    onAboutToShow: list.currentIndex = -1
    onOpened: list.forceActiveFocus()
    onConfirmed: chosen(selectedName)

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 320
        radius: 6
        color: SystemColors.controlBackground
        border.color: SystemColors.separator

        ListView {
            id: list
            objectName: "applicationList"
            anchors.fill: parent
            anchors.margins: 4
            clip: true
            focus: true
            currentIndex: -1
            keyNavigationEnabled: true
            model: dialog.applications
            ScrollBar.vertical: ScrollBar {}

            delegate: ApplicationPickerRow {
                width: list.width
                isSelected: ListView.isCurrentItem
                onClicked: list.currentIndex = index
                onDoubleClicked: {
                    list.currentIndex = index
                    dialog.answer(true)
                }
            }
        }

        SettingsText {
            anchors.centerIn: parent
            visible: list.count === 0
            secondary: true
            text: qsTr("No applications found.")
        }
    }
}
