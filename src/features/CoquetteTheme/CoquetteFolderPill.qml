import QtQuick
import Quellbox

// The Coquette folder pill: a cherry plate rounded by 4 with a rose hairline, the italic name
// and the clip count in a light mauve; the selected pill ("All" while no folder is chosen) is fuller, shows a
// "✦" and its name in cream semibold, and a pill under a dragged clip is outlined in mauve. The
// kit's pill gives the click, the menu and the drop.
ThemeFolderPill {
    id: pill

    readonly property CoquettePalette colors: CoquettePalette {}

    // The selection eases in and out over 250 ms.
    selectionDuration: 250
    selectionCurve: ThemeAnimation.easeInOut

    cursorShape: Qt.PointingHandCursor
    implicitWidth: labelRow.implicitWidth + 18
    implicitHeight: labelRow.implicitHeight + 8

    ThemeShape {
        objectName: "folderPillPlate"
        anchors.fill: parent
        radius: 4
        fillColor: ThemeMix.withAlpha(pill.colors.cherryDark, ThemeMix.number(0.25, 0.65, pill.selection))
        strokeColor: pill.look.isDropTarget ? pill.colors.dustyMauve
                                            : ThemeMix.withAlpha(pill.colors.roseDeep,
                                                                    ThemeMix.number(0.25, 0.7, pill.selection))
        strokeWidth: pill.look.isDropTarget ? 1.5 : 0.5
    }

    ThemeFolderPillLabel {
        id: labelRow
        folderPill: pill
        spacing: 4
        // qmllint disable unqualified
        mark: Text {
            objectName: "folderPillMarker"
            opacity: pill.selection
            text: qsTr("✦")
            font.family: "Inter"
            font.pixelSize: 8
            color: pill.colors.dustyMauve
        }
        // qmllint enable unqualified
        markShown: pill.look.isSelected
        nameFont.family: "Inter"
        nameFont.pixelSize: 11
        nameFont.italic: true
        nameFont.weight: pill.look.isSelected ? Font.DemiBold : Font.Normal
        nameColor: ThemeMix.color(pill.colors.mauveText, pill.colors.barCreamText, pill.selection)
        countFont.family: "Inter"
        countFont.pixelSize: 9
        countFont.weight: Font.Medium
        countColor: pill.colors.mauveText
    }
}
