import QtQuick
import Quellbox

// The Decora folder pill: a small dark tag rounded by 4, outlined and lettered in one of five
// neons chosen by its folder's id (the all-folders pill in the first), with the name heavy and
// upper-cased and, from one clip on, the count. Selected it fills with its neon and letters in
// black; under a dragged clip its outline turns white and 2 points wide. The kit's pill gives
// the click, the menu and the drop.
ThemeFolderPill {
    id: pill

    readonly property DecoraPalette colors: DecoraPalette {}
    readonly property color neon: colors.pillNeons[DecoraPillColors.indexFor(pill.folderId)]

    // The selected look eases in and out over 150 ms.
    selectionDuration: 150
    selectionCurve: ThemeAnimation.easeInOut

    cursorShape: Qt.PointingHandCursor
    implicitWidth: labelRow.implicitWidth + 18
    implicitHeight: labelRow.implicitHeight + 8

    ThemeShape {
        objectName: "folderPillPlate"
        anchors.fill: parent
        radius: 4
        fillColor: ThemeMix.color(ThemeMix.withAlpha(pill.colors.black, 0.7), pill.neon, pill.selection)
        strokeColor: pill.look.isDropTarget ? "white" : pill.neon
        strokeWidth: pill.look.isDropTarget ? 2 : 1.5
    }

    ThemeFolderPillLabel {
        id: labelRow
        folderPill: pill
        spacing: 4
        nameFont.family: "Inter"
        nameFont.pixelSize: 10
        nameFont.weight: Font.Black
        nameColor: ThemeMix.color(pill.neon, Qt.rgba(0, 0, 0, 1), pill.selection)
        countFont.family: "Inter"
        countFont.pixelSize: 8
        countFont.weight: Font.Black
        countColor: ThemeMix.color(ThemeMix.withAlpha(pill.neon, 0.7), Qt.rgba(0, 0, 0, 0.7), pill.selection)
    }
}
