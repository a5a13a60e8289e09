import QtQuick
import Quellbox

// The Wabi-sabi folder pill: the folder's name in light serif and mid ink, with "·n" after it
// from one clip on. The selected pill ("全て" while no folder is chosen) is written in medium
// dark ink after a short rust ink mark, on warm paper at 0.6 inside a hairline of mid ink; a
// pill under a dragged clip is outlined in rust, 1.5 wide, selected or not. The selection eases
// in and out over 200 ms. The kit's pill gives the click, the menu and the drop, always with the
// stored name, which the pill shows as it is.
ThemeFolderPill {
    id: pill

    readonly property WabiSabiPalette colors: WabiSabiPalette {}

    readonly property color textColor: ThemeMix.color(colors.inkMid, colors.inkDark, shownSelection)

    selectionDuration: 200
    selectionCurve: ThemeAnimation.easeInOut
    cursorShape: Qt.PointingHandCursor
    implicitWidth: labelRow.implicitWidth + 20
    implicitHeight: labelRow.implicitHeight + 8

    ThemeShape {
        objectName: "folderPillPaper"
        anchors.fill: parent
        radius: 3
        fillColor: ThemeMix.withAlpha(pill.colors.barPaperWarm, 0.6 * pill.shownSelection)
        strokeColor: pill.look.isDropTarget ? pill.colors.rustAccent
                                            : ThemeMix.withAlpha(pill.colors.inkMid, 0.4 * pill.shownSelection)
        strokeWidth: pill.look.isDropTarget ? 1.5 : 0.75
    }

    ThemeFolderPillLabel {
        id: labelRow
        folderPill: pill
        spacing: 5
        // qmllint disable unqualified
        mark: ThemeShape {
            objectName: "folderPillMark"
            width: 2
            height: 12
            radius: 1
            fillColor: ThemeMix.withAlpha(pill.colors.rustAccent, 0.7)
            opacity: pill.shownSelection
        }
        // qmllint enable unqualified
        markShown: pill.shownSelection > 0
        nameFont: pill.colors.serif(12, pill.look.isSelected ? Font.Medium : Font.Light)
        nameColor: pill.textColor
        countText: qsTr("·%1").arg(pill.look.countText)
        // Regular, as the card's badge: light, 10 px of serif reads below 4.5:1.
        countFont: pill.colors.serif(10, Font.Normal)
        countColor: pill.textColor
    }
}
