import QtQuick
import Quellbox

// The Y2K Chrome folder chip, rounded by 6: its name in bold spaced capitals and, from one clip
// on, the count. Unselected it is navy at 0.5 with a faint violet outline and a pale name; the
// selected chip ("ALL" while no folder is chosen) fills pink into violet, outlined in violet,
// with a white name and a pink count. A chip under a dragged clip is outlined in full pink, 2
// wide. The kit's pill gives the click, the menu and the drop.
ThemeFolderPill {
    id: pill

    readonly property Y2KChromePalette colors: Y2KChromePalette {}

    selectionDuration: 200
    selectionCurve: ThemeAnimation.easeInOut

    cursorShape: Qt.PointingHandCursor
    implicitWidth: labelRow.implicitWidth + 20
    implicitHeight: labelRow.implicitHeight + 10

    ThemeShape {
        objectName: "folderPillPlate"
        anchors.fill: parent
        radius: 6
        fillGradient: ThemeGradient {
            start: Qt.point(0, 0.5)
            end: Qt.point(1, 0.5)
            colors: [ThemeMix.color(ThemeMix.withAlpha(pill.colors.navyBase, 0.5),
                                    ThemeMix.withAlpha(pill.colors.holoPink, 0.3), pill.shownSelection),
                     ThemeMix.color(ThemeMix.withAlpha(pill.colors.navyBase, 0.5),
                                    ThemeMix.withAlpha(pill.colors.violet, 0.3), pill.shownSelection)]
        }
        strokeColor: pill.look.isDropTarget ? pill.colors.holoPink
                                            : ThemeMix.withAlpha(pill.colors.violet,
                                                                    ThemeMix.number(0.25, 0.8, pill.shownSelection))
        strokeWidth: pill.look.isDropTarget ? 2 : 1
    }

    ThemeFolderPillLabel {
        id: labelRow
        folderPill: pill
        spacing: 5
        nameFont.family: "Inter"
        nameFont.pixelSize: 11
        nameFont.weight: Font.Bold
        nameFont.letterSpacing: 0.8
        nameColor: ThemeMix.color(ThemeMix.withAlpha(pill.colors.lightText, 0.6), Qt.rgba(1, 1, 1, 1), pill.shownSelection)
        countFont.family: "Inter"
        countFont.pixelSize: 9
        countFont.weight: Font.Bold
        // 0.55, not 0.4: 5:1 on the navy, not 3.3:1.
        countColor: ThemeMix.color(ThemeMix.withAlpha(pill.colors.lightText, 0.55), pill.colors.selectedCountPink,
                                   pill.shownSelection)
    }
}
