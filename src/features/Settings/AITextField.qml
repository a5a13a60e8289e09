import QtQuick
import QtQuick.Controls
import Quellbox

// A one-line text field of the AI tab: with the rounded border of a form field, or plain (no
// border, no padding) where it sits inside a card or a row that frames it already. While it
// holds the keyboard, the border turns accent, or a plain field gets the accent ring.
TextField {
    id: field

    property bool bordered: true

    leftPadding: bordered ? 6 : 0
    rightPadding: bordered ? 6 : 0
    topPadding: 3
    bottomPadding: 3
    font.family: "Inter"
    font.pixelSize: 13
    color: SystemColors.label
    placeholderTextColor: SystemColors.placeholder
    selectionColor: SystemColors.accent
    selectedTextColor: "white"
    selectByMouse: true

    background: Item {
        implicitWidth: 120
        implicitHeight: 22

        Rectangle {
            anchors.fill: parent
            visible: field.bordered
            radius: 5
            color: SystemColors.controlBackground
            border.color: field.activeFocus ? SystemColors.accent : SystemColors.separator
            border.width: field.activeFocus ? 2 : 1
        }
        // Clear of the text, which starts at the field's very edge.
        FocusRing {
            visible: !field.bordered && field.activeFocus
            gap: 4
            innerRadius: 3
        }
    }
}
