import QtQuick
import Quellbox

// The Hacker Terminal folder pill, a path: its label ("/ALL", "/WORK") in JetBrains Mono, the
// clip count "(n)" from one clip on, in dim green under a faint hairline; selected, the ">" mark
// before it, bright green on a dark green ground with a brighter frame and a faint glow. Under a
// dragged clip a folder's frame widens to 2 and, unselected, turns full green ("/ALL" never is a
// target). The kit's pill gives the click, the menu and the drop, always with the stored name.
ThemeFolderPill {
    id: pill

    readonly property HackerTerminalPalette colors: HackerTerminalPalette {}

    readonly property color foreground: ThemeMix.color(colors.dimGreen, colors.matrixGreen, selection)
    // The frame by selection × drop target.
    readonly property color strokeColor: look.isDropTarget && !look.isSelected
                                         ? colors.matrixGreen
                                         : ThemeMix.color(ThemeMix.withAlpha(colors.dimGreen, 0.35),
                                                          ThemeMix.withAlpha(colors.matrixGreen, 0.8), selection)
    readonly property real strokeWidth: look.isDropTarget ? 2 : 1

    // A tap selects with the bar's 150 ms ease in and out.
    selectionDuration: 150
    selectionCurve: ThemeAnimation.easeInOut
    cursorShape: Qt.PointingHandCursor
    implicitWidth: row.implicitWidth + 2 * 9
    implicitHeight: row.implicitHeight + 2 * 4

    ThemeShadow {
        objectName: "folderPillGlow"
        anchors.fill: parent
        visible: pill.selection > 0
        radius: 2
        blurRadius: 4
        color: ThemeMix.withAlpha(pill.colors.matrixGreen, 0.3 * pill.selection)
    }

    HackerTerminalFrame {
        objectName: "folderPillFrame"
        anchors.fill: parent
        fillColor: ThemeMix.withAlpha(pill.colors.pillGround, pill.selection)
        strokeColor: pill.strokeColor
        strokeWidth: pill.strokeWidth
    }

    ThemeFolderPillLabel {
        id: row
        folderPill: pill
        spacing: 5
        // qmllint disable unqualified
        mark: Text {
            objectName: "folderPillMark"
            text: ">"
            textFormat: Text.PlainText
            font.family: "JetBrains Mono"
            font.pixelSize: 11
            font.weight: Font.Bold
            color: pill.colors.matrixGreen
        }
        // qmllint enable unqualified
        markShown: pill.look.isSelected
        nameFont.family: "JetBrains Mono"
        nameFont.pixelSize: 11
        nameFont.weight: Font.Medium
        nameColor: pill.foreground
        countText: "(" + pill.look.countText + ")"
        countFont.family: "JetBrains Mono"
        countFont.pixelSize: 10
        // Whole, not at 0.7: the dim green at 0.7 reads at only 3.5:1 on the black.
        countColor: pill.foreground
    }
}
