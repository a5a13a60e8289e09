import QtQuick
import Quellbox

// The Classic Mac folder pill: the folder's name (bold while selected) and, for a folder with
// clips, its count as "[12]", in a square box padded 10 by 4 with a border and a hard shadow;
// black with white text while selected, white with black text otherwise. While a clip is
// dragged over it the whole pill shows in negative, border and shadow included ("System" is
// never a drop target). The kit's pill gives the click, the menu and the drop.
ThemeFolderPill {
    id: pill

    // The look with all its colours inverted when `amount` is above one half; the pill's colours
    // are only black and white, so inverting swaps them.
    function colorInvert(color: color, amount: real): color {
        return amount > 0.5 ? Qt.rgba(1 - color.r, 1 - color.g, 1 - color.b, color.a) : color
    }

    // The pill's own look, then as shown.
    readonly property color lookFill: pill.look.isSelected ? "black" : "white"
    readonly property color lookText: pill.look.isSelected ? "white" : "black"
    readonly property color lookLine: "black"
    readonly property real invertAmount: pill.look.isDropTarget ? 1 : 0
    readonly property color fillColor: colorInvert(lookFill, invertAmount)
    readonly property color textColor: colorInvert(lookText, invertAmount)
    readonly property color lineColor: colorInvert(lookLine, invertAmount)

    cursorShape: Qt.PointingHandCursor
    implicitWidth: Math.ceil(labelRow.implicitWidth) + 20
    implicitHeight: Math.ceil(labelRow.implicitHeight) + 8

    Rectangle {
        objectName: "folderPillShadow"
        x: 1
        y: 1
        width: pill.width
        height: pill.height
        color: pill.lineColor
    }

    Rectangle {
        objectName: "folderPillBox"
        anchors.fill: parent
        color: pill.fillColor
        border.width: 1
        border.color: pill.lineColor
    }

    ThemeFolderPillLabel {
        id: labelRow
        folderPill: pill
        anchors.centerIn: undefined
        x: 10
        y: 4
        spacing: 6
        nameColor: pill.textColor
        nameFont.family: "DejaVu Sans"
        nameFont.pixelSize: 12
        nameFont.bold: pill.look.isSelected
        countText: qsTr("[%1]").arg(pill.look.countText)
        countColor: pill.textColor
        countFont.family: "DejaVu Sans"
        countFont.pixelSize: 10
    }
}
