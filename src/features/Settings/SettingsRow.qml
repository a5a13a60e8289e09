import QtQuick
import QtQuick.Layouts
import Quellbox

// One row of a settings section: its items side by side, vertically centred, with a
// separator above it unless it is the section's first row.
Item {
    id: row

    default property alias content: layout.data
    readonly property int horizontalPadding: 10
    readonly property int verticalPadding: 7

    Layout.fillWidth: true
    implicitHeight: Math.max(36, layout.implicitHeight + 2 * verticalPadding)

    Rectangle {
        visible: row.y > 0
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: row.horizontalPadding
        anchors.rightMargin: row.horizontalPadding
        height: 1
        color: SystemColors.separator
    }

    RowLayout {
        id: layout
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: row.horizontalPadding
        anchors.rightMargin: row.horizontalPadding
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
    }
}
