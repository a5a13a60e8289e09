pragma ComponentBehavior: Bound

import QtQuick
import Quellbox

// The Cyberpunk folder pill: the label in bold monospace ("> " before it while selected) and,
// from one clip on, the count as "[n]", on black at 0.6 inside a 1-point border. Its neon is
// pink for "ROOT_DIR" and cyan for a folder: faint (cyan at 0.6, the deeper pink at 0.9, the
// border 0.3) until selected, then full (the name a lighter pink) on a ground of its own colour
// at 0.2 over that black, with a glow. A dragged clip over a folder's pill
// draws a 2-point yellow outline over the border. The kit's pill gives the click, the menu and
// the drop, always with the stored name.
ThemeFolderPill {
    id: pill

    readonly property CyberpunkPalette colors: CyberpunkPalette {}
    readonly property color neon: pill.folderId === null ? colors.neonPink : colors.neonCyan

    // The selection eases in and out over 0.2 s.
    selectionDuration: 200
    selectionCurve: ThemeAnimation.easeInOut

    // Pink at 0.6 reads at only 2.6:1 on the black; at 0.9 at 5:1. On its own tint and glow the
    // selected pink reads at 4.1 to 4.5:1: its name takes a lighter pink.
    readonly property real faintInk: pill.folderId === null ? 0.9 : 0.6
    readonly property color selectedInk: pill.folderId === null ? "#FF4DDB" : neon
    readonly property color foreground: ThemeMix.color(ThemeMix.withAlpha(neon, faintInk), selectedInk, selection)

    cursorShape: Qt.PointingHandCursor
    implicitWidth: labelRow.implicitWidth + 28
    implicitHeight: labelRow.implicitHeight + 16

    // The black stays under the selected pill's tint and glow: where a compositor shows a light
    // window through the panel, the tint alone leaves the pink name at 3.4:1. Outside the glowing
    // layer, whose glow it would strengthen.
    Rectangle {
        objectName: "folderPillBacking"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.6)
    }

    // The glow is the shadow of what the pill draws, so its faint ground stays faint.
    ThemeDropShadow {
        objectName: "folderPillBody"
        anchors.fill: parent
        active: pill.selection > 0
        radius: 4
        samples: 9
        color: ThemeMix.withAlpha(pill.neon, 0.5 * Math.min(1, pill.selection))

        Rectangle {
            objectName: "folderPillBox"
            anchors.fill: parent
            color: ThemeMix.withAlpha(pill.neon, 0.2 * Math.max(0, Math.min(1, pill.selection)))
            border.width: 1
            border.color: ThemeMix.color(ThemeMix.withAlpha(pill.neon, 0.3), pill.neon, pill.selection)
        }

        ThemeFolderPillLabel {
            id: labelRow
            folderPill: pill
            spacing: 6
            nameText: (pill.look.isSelected ? "> " : "") + pill.label
            nameFont.family: "JetBrains Mono"
            nameFont.pixelSize: 12
            nameFont.weight: Font.Bold
            nameColor: pill.foreground
            countText: "[" + pill.look.countText + "]"
            countFont.family: "JetBrains Mono"
            countFont.pixelSize: 10
            countColor: pill.foreground
        }
    }

    // Centred on the pill's edge, over its border.
    ThemeShape {
        objectName: "folderPillDropOutline"
        anchors.fill: parent
        visible: pill.look.isDropTarget
        strokeColor: pill.colors.neonYellow
        strokeWidth: 2
    }
}
