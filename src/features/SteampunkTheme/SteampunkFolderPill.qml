import QtQuick
import Quellbox

// The Steampunk folder pill: a plate rounded by 4 with the folder's name in bold serif and,
// from one clip on, its count. Unselected it is dark leather to black with brass type and a dark
// brass outline; selected ("Master Ledger" while no folder is chosen) it is polished brass with
// black type and a black outline at 0.5, easing over 200 ms. Under a dragged clip the outline
// is 2 wide. Under the pointer an unselected pill grows by 2 %, and any pill's shadow deepens,
// at once. The kit's pill gives the click, the menu and the drop, always with the stored name.
ThemeFolderPill {
    id: pill

    readonly property SteampunkPalette colors: SteampunkPalette {}

    selectionDuration: 200
    selectionCurve: ThemeAnimation.easeInOut

    // Black at 0.9, not 0.8: the selected count, drawn small, read below 4.5:1 on the brass.
    readonly property color textColor: ThemeMix.color(colors.brassLight, Qt.rgba(0, 0, 0, 0.9), shownSelection)

    cursorShape: Qt.PointingHandCursor
    implicitWidth: labelRow.implicitWidth + 28
    implicitHeight: labelRow.implicitHeight + 16
    // At once, not animated; the selected pill keeps its size.
    scale: hovered && !look.isSelected ? 1.02 : 1

    ThemeShadow {
        objectName: "folderPillShadow"
        anchors.fill: parent
        radius: 4
        blurRadius: pill.hovered ? 4 : 2
        offsetY: pill.hovered ? 2 : 1
        color: Qt.rgba(0, 0, 0, 0.6)
    }

    ThemeShape {
        objectName: "folderPillPlate"
        anchors.fill: parent
        radius: 4
        fillGradient: ThemeGradient {
            start: Qt.point(0, 0)
            end: Qt.point(0, 1)
            colors: [ThemeMix.color(pill.colors.leatherDark, pill.colors.brassLight, pill.shownSelection),
                ThemeMix.color(Qt.rgba(0, 0, 0, 1), pill.colors.brassDark, pill.shownSelection)]
        }
    }

    ThemeFolderPillLabel {
        id: labelRow
        folderPill: pill
        spacing: 6
        nameColor: pill.textColor
        nameFont.family: "Noto Serif"
        nameFont.pixelSize: 13
        nameFont.weight: Font.Bold
        // The name's colour, not at 0.8 of it: on the selected pill's brass it read 3.8:1.
        countColor: pill.textColor
        countFont.family: "Noto Serif"
        countFont.pixelSize: 11
        countFont.weight: Font.Medium
    }

    // Centred on the edge: half of it lies outside the plate.
    ThemeShape {
        objectName: "folderPillOutline"
        anchors.fill: parent
        radius: 4
        strokeColor: ThemeMix.color(pill.colors.brassDark, Qt.rgba(0, 0, 0, 0.5), pill.shownSelection)
        strokeWidth: pill.look.isDropTarget ? 2 : 1
    }
}
