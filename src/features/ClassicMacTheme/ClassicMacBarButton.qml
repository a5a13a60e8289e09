import QtQuick
import Quellbox

// A button of the Classic Mac control bar ("FIND", "NEW", "CFG"): its label, 12 bold, in a
// white box padded 8 by 4 with a border and a hard black shadow 1 right and 1 down. Plain and
// never focusable, so the keyboard stays with the strip or the search field.
ThemeBarButton {
    id: button

    implicitWidth: implicitContentWidth
    implicitHeight: implicitContentHeight

    background: Rectangle {
        objectName: button.objectName + "Shadow"
        x: 1
        y: 1
        width: button.width
        height: button.height
        color: "black"
    }

    contentItem: ClassicMacLabelBox {
        objectName: button.objectName + "Box"
        text: button.text
        horizontalPadding: 8
        verticalPadding: 4
    }
}
