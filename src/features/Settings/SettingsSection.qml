import QtQuick
import QtQuick.Layouts
import Quellbox

// One section of a grouped settings form: its title above a rounded box holding its rows,
// one under the other, with a separator between two rows.
ColumnLayout {
    id: section

    property string title
    default property alias rows: rowColumn.data
    // The rounded box that holds the rows, under the title.
    readonly property Item box: box

    Layout.fillWidth: true
    spacing: 6

    Text {
        objectName: "sectionTitle"
        Layout.leftMargin: 4
        visible: section.title !== ""
        text: section.title
        color: SystemColors.label
        font.family: "Inter"
        font.pixelSize: 13
        font.weight: Font.Bold
    }

    Rectangle {
        id: box
        Layout.fillWidth: true
        implicitHeight: rowColumn.implicitHeight
        radius: 8
        color: SystemColors.groupedBackground
        border.color: SystemColors.separator
        border.width: 1

        ColumnLayout {
            id: rowColumn
            width: parent.width
            spacing: 0
        }
    }
}
