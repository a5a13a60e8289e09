import QtQuick
import Quellbox

// The Brutalism folder pill: the label in Inter Black, with the clip count in ink in a small box,
// on cream under a 2-point ink stroke; selected, black with a yellow name; a drop target, a 3-point
// red stroke ("ALL" never is one). Selection changes run linearly over 80 ms. The kit's pill
// gives the click, the menu and the drop, always with the stored name.
ThemeFolderPill {
    id: pill

    readonly property BrutalismPalette colors: BrutalismPalette {}

    selectionDuration: 80
    selectionCurve: ThemeAnimation.linear
    readonly property color textColor: ThemeMix.color(pill.colors.inkBlack, pill.colors.punchYellow, pill.selection)

    cursorShape: Qt.PointingHandCursor
    implicitWidth: row.implicitWidth + 2 * 12
    implicitHeight: row.implicitHeight + 2 * 5

    ThemeShape {
        objectName: "folderPillFrame"
        anchors.fill: parent
        fillColor: ThemeMix.color(pill.colors.cream, pill.colors.inkBlack, pill.selection)
        strokeColor: pill.look.isDropTarget ? SystemColors.red : pill.colors.inkBlack
        strokeWidth: pill.look.isDropTarget ? 3 : 2
    }

    ThemeFolderPillLabel {
        id: row
        folderPill: pill
        spacing: 6
        nameFont.family: "Inter"
        nameFont.weight: Font.Black
        nameFont.pixelSize: 12
        nameColor: pill.textColor
        // qmllint disable unqualified
        count: BrutalismLabelBox {
            objectName: "folderPillCount"
            text: pill.look.countText
            pixelSize: 10
            horizontalPadding: 5
            verticalPadding: 1
            // Ink on the box in either state: the yellow of a selected pill's name would vanish on
            // the cream the box turns to.
            textColor: pill.colors.inkBlack
            fillColor: ThemeMix.color(pill.colors.punchYellow, pill.colors.cream, pill.selection)
            strokeWidth: 1
            strokeColor: pill.colors.inkBlack
        }
        // qmllint enable unqualified
    }
}
