import QtQuick
import Quellbox

// The Glassmorphism folder pill: a glass capsule with the folder's name and, from one clip on,
// its count in a small dark capsule. Selected it brightens (white at 0.4, black text) and its
// white rim widens to 2, as it does under a dragged clip; an unselected pill grows a little
// under the pointer. The kit's pill gives the click, the menu and the drop.
ThemeFolderPill {
    id: pill

    // The looks of the pill, unselected → selected.
    component PillLook: QtObject {
        property real fill
        property real rimWidth
    }
    readonly property PillLook idleLook: PillLook {
        fill: 0.15; rimWidth: 1
    }
    readonly property PillLook selectedLook: PillLook {
        fill: 0.4; rimWidth: 2
    }

    // The selection runs on the bar's spring.
    selectionDuration: ThemeAnimation.springDuration(0.3, 0.7)
    selectionCurve: ThemeAnimation.springCurve(0.3, 0.7)

    readonly property color idleForeground: ThemeMix.withAlpha(SystemColors.label, SystemColors.label.a * 0.8)
    readonly property color foreground: ThemeMix.color(idleForeground, Qt.rgba(0, 0, 0, 1), shownSelection)
    readonly property real rimWidth: look.isDropTarget ? selectedLook.rimWidth
                                                       : Math.max(0, ThemeMix.number(idleLook.rimWidth,
                                                                                     selectedLook.rimWidth, selection))

    cursorShape: Qt.PointingHandCursor
    implicitWidth: labelRow.implicitWidth + 32
    implicitHeight: labelRow.implicitHeight + 16
    // At once, not animated; the selected pill keeps its size.
    scale: hovered && !look.isSelected ? 1.02 : 1

    ThemeShadow {
        anchors.fill: parent
        radius: height / 2
        blurRadius: 5
        offsetY: 2
        color: Qt.rgba(0, 0, 0, 0.05)
    }

    ThemeShape {
        objectName: "folderPillCapsule"
        anchors.fill: parent
        shape: ThemeShape.Capsule
        // In the dark scheme the unselected glass is dark: white over the panel left the
        // white names at 3.9:1. Selected, it is white under the black name in either scheme.
        readonly property real idleShade: ColorScheme.effectiveDark ? 0 : 1
        fillColor: ThemeMix.color(Qt.rgba(idleShade, idleShade, idleShade, pill.idleLook.fill),
                                  Qt.rgba(1, 1, 1, pill.selectedLook.fill), pill.selection)
    }

    ThemeFolderPillLabel {
        id: labelRow
        folderPill: pill
        spacing: 6
        nameColor: pill.foreground
        nameFont.family: "Inter"
        nameFont.pixelSize: 14
        nameFont.weight: Font.DemiBold
        // qmllint disable unqualified
        count: ThemeFolderPillCountCapsule {
            horizontalPadding: 6
            verticalPadding: 2
            color: Qt.rgba(0, 0, 0, 0.1)
            text: pill.look.countText
            textColor: pill.foreground
            font.family: "Inter"
            font.pixelSize: 12
            font.weight: Font.Bold
        }
        // qmllint enable unqualified
    }

    ThemeShape {
        objectName: "folderPillRim"
        anchors.fill: parent
        shape: ThemeShape.Capsule
        strokeWidth: pill.rimWidth
        strokeGradient: GlassmorphismRimGradient {
            from: 0.8
            to: 0.2
        }
    }
}
