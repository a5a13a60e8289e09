import QtQuick
import Quellbox

// The Brutalism folder pill: the label in Inter Black, with the clip count in a small box, on
// cream under a 2-point ink stroke; selected, black with yellow type; a drop target, a 3-point
// red stroke ("ALL" never is one). Selection changes run linearly over 80 ms. The kit's pill
// gives the click, the menu and the drop, always with the stored name.
ThemeFolderPill {
    id: pill

    readonly property BrutalismPalette colors: BrutalismPalette {}

    selectionDuration: 80
    selectionCurve: ThemeAnimation.linear
    readonly property color textColor: pill.colors.mix(pill.colors.inkBlack, pill.colors.punchYellow, pill.selection)

    cursorShape: Qt.PointingHandCursor
    implicitWidth: row.implicitWidth + 2 * 12
    implicitHeight: row.implicitHeight + 2 * 5

    ThemeShape {
        objectName: "folderPillFrame"
        anchors.fill: parent
        fillColor: pill.colors.mix(pill.colors.cream, pill.colors.inkBlack, pill.selection)
        strokeColor: pill.look.isDropTarget ? SystemColors.red : pill.colors.inkBlack
        strokeWidth: pill.look.isDropTarget ? 3 : 2
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6

        Text {
            objectName: "folderPillName"
            anchors.verticalCenter: parent.verticalCenter
            text: pill.label
            textFormat: Text.PlainText
            font.family: "Inter"
            font.weight: Font.Black
            font.pixelSize: 12
            color: pill.textColor
        }

        BrutalismLabelBox {
            objectName: "folderPillCount"
            anchors.verticalCenter: parent.verticalCenter
            visible: pill.look.showsCount
            text: pill.look.countText
            pixelSize: 10
            horizontalPadding: 5
            verticalPadding: 1
            textColor: pill.textColor
            fillColor: pill.colors.mix(pill.colors.punchYellow, pill.colors.cream, pill.selection)
            strokeWidth: 1
            strokeColor: pill.colors.inkBlack
        }
    }
}
