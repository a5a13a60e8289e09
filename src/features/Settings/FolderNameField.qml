import QtQuick
import QtQuick.Controls
import Quellbox

// The Folders tab's name field: the text exactly as typed, the prompt while it is empty.
TextField {
    id: field

    implicitHeight: 24
    leftPadding: 6
    rightPadding: 6
    topPadding: 3
    bottomPadding: 3
    font.family: "Inter"
    font.pixelSize: 13
    color: SystemColors.label
    placeholderTextColor: SystemColors.placeholder
    selectionColor: SystemColors.accent
    selectedTextColor: "white"
    selectByMouse: true
    Accessible.name: placeholderText

    background: Rectangle {
        implicitWidth: 120
        radius: 5
        color: SystemColors.controlBackground
        border.color: field.activeFocus ? SystemColors.accent : SystemColors.separator
        border.width: field.activeFocus ? 2 : 1
    }
}
