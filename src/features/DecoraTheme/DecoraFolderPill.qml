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

    Row {
        id: labelRow
        anchors.centerIn: parent
        spacing: 4

        Text {
            objectName: "folderPillName"
            anchors.verticalCenter: parent.verticalCenter
            text: pill.label
            textFormat: Text.PlainText
            width: Math.min(implicitWidth, pill.maximumLabelWidth)
            elide: Text.ElideRight
            font.family: "Inter"
            font.pixelSize: 10
            font.weight: Font.Black
            color: ThemeMix.color(pill.neon, Qt.rgba(0, 0, 0, 1), pill.selection)
        }

        Text {
            objectName: "folderPillCount"
            anchors.verticalCenter: parent.verticalCenter
            visible: pill.look.showsCount
            text: pill.look.countText
            textFormat: Text.PlainText
            font.family: "Inter"
            font.pixelSize: 8
            font.weight: Font.Black
            color: ThemeMix.color(ThemeMix.withAlpha(pill.neon, 0.7), Qt.rgba(0, 0, 0, 0.7), pill.selection)
        }
    }
}
