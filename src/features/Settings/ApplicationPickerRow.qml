import QtQuick
import QtQuick.Layouts
import Quellbox

// One installed application in the add dialog's list: its icon and its name.
Rectangle {
    id: row

    required property int index
    required property string name
    required property string icon
    property bool isSelected: false

    signal clicked
    signal doubleClicked

    implicitHeight: 26
    radius: 4
    color: isSelected ? SystemColors.accent : "transparent"

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 6
        anchors.rightMargin: 6
        spacing: 6

        AppIconOrSymbol {
            source: row.icon
            tint: row.isSelected ? "white" : SystemColors.secondaryLabel
        }

        SettingsText {
            Layout.fillWidth: true
            text: ThemeText.singleLine(row.name)
            textFormat: Text.PlainText
            color: row.isSelected ? "white" : SystemColors.label
            elide: Text.ElideRight
        }
    }

    TapHandler {
        onTapped: row.clicked()
        onDoubleTapped: row.doubleClicked()
    }
}
