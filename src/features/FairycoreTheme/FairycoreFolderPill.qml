import QtQuick
import Quellbox

// The Fairycore folder pill: a forest plate rounded by 8 with a faint sage outline, the name in
// rosewater at 0.8 and the clip count at 0.7; the selected pill ("All" while no folder is
// chosen) is fuller, with its name in rosewater semibold and its count in amber, and a pill
// under a dragged clip is outlined in amber. The kit's pill gives the click, the menu and the
// drop.
ThemeFolderPill {
    id: pill

    readonly property FairycorePalette colors: FairycorePalette {}

    // The selected look comes and goes on the bar's spring.
    selectionDuration: ThemeAnimation.springDuration(0.4, 0.8)
    selectionCurve: ThemeAnimation.springCurve(0.4, 0.8)

    cursorShape: Qt.PointingHandCursor
    implicitWidth: labelRow.implicitWidth + 18
    implicitHeight: labelRow.implicitHeight + 8

    ThemeShape {
        objectName: "folderPillPlate"
        anchors.fill: parent
        radius: 8
        fillColor: ThemeMix.withAlpha(pill.colors.pillForestDeep, ThemeMix.number(0.35, 0.9, pill.shownSelection))
        strokeColor: pill.look.isDropTarget ? pill.colors.amber
                                            : ThemeMix.withAlpha(pill.colors.sage,
                                                                    ThemeMix.number(0.18, 0.5, pill.shownSelection))
        strokeWidth: pill.look.isDropTarget ? 1.5 : 0.8
    }

    ThemeFolderPillLabel {
        id: labelRow
        folderPill: pill
        spacing: 4
        nameFont.family: "Inter"
        nameFont.pixelSize: 11
        nameFont.weight: pill.look.isSelected ? Font.DemiBold : Font.Normal
        // Heather at 0.7 on the faint plate over the midnight bar reads at about 2:1; rosewater at
        // 0.8, as the cards write their names, reads at 6:1 or better.
        nameColor: ThemeMix.color(ThemeMix.withAlpha(pill.colors.rosewater, 0.8), pill.colors.rosewater,
                                  pill.shownSelection)
        countFont.family: "Inter"
        countFont.pixelSize: 9
        countFont.weight: Font.DemiBold
        // Heather at 0.45 would all but vanish there.
        countColor: ThemeMix.color(ThemeMix.withAlpha(pill.colors.rosewater, 0.7),
                                   ThemeMix.withAlpha(pill.colors.amberText, 0.8), pill.shownSelection)
    }
}
