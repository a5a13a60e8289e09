import QtQuick
import Quellbox

// The Frutiger Aero folder pill: a glossy capsule with the folder's name and, from one clip on,
// its count in a small blue-tinted capsule. Unselected it is frosted (white at 0.75 to sky blue
// at 0.25) with deep blue text and a faint shadow; selected ("All" while no folder is chosen) it
// is sky blue deepening downwards, with white text and a deeper shadow. The white-to-sky rim
// widens to 2.5 while a clip is dragged over the pill. The kit's pill gives the click, the menu
// and the drop.
ThemeFolderPill {
    id: pill

    readonly property FrutigerAeroPalette colors: FrutigerAeroPalette {}

    // The selection runs on the bar's spring.
    selectionDuration: ThemeAnimation.springDuration(0.3, 0.7)
    selectionCurve: ThemeAnimation.springCurve(0.3, 0.7)

    readonly property color foreground: ThemeMix.color(colors.deepBlueText, Qt.rgba(1, 1, 1, 1), shownSelection)

    cursorShape: Qt.PointingHandCursor
    implicitWidth: labelRow.implicitWidth + 28
    implicitHeight: labelRow.implicitHeight + 14

    ThemeShadow {
        objectName: "folderPillShadow"
        anchors.fill: parent
        radius: height / 2
        blurRadius: Math.max(0, ThemeMix.number(2, 6, pill.selection))
        offsetY: 2
        color: ThemeMix.withAlpha(pill.colors.deepBlue, Math.max(0, ThemeMix.number(0.08, 0.3, pill.selection)))
    }

    ThemeShape {
        objectName: "folderPillFrost"
        anchors.fill: parent
        shape: ThemeShape.Capsule
        fillGradient: ThemeGradient {
            start: Qt.point(0, 0)
            end: Qt.point(1, 1)
            colors: [Qt.rgba(1, 1, 1, 0.75), ThemeMix.withAlpha(pill.colors.skyBlue, 0.25)]
        }
    }

    // Opaque, so at full selection nothing of the frost shows through.
    ThemeShape {
        objectName: "folderPillSelectedFill"
        anchors.fill: parent
        visible: pill.shownSelection > 0
        opacity: pill.shownSelection
        shape: ThemeShape.Capsule
        fillGradient: ThemeGradient {
            start: Qt.point(0.5, 0)
            end: Qt.point(0.5, 1)
            colors: [pill.colors.selectedSkyBlue, pill.colors.deepBlue]
        }
    }

    ThemeFolderPillLabel {
        id: labelRow
        folderPill: pill
        spacing: 6
        nameColor: pill.foreground
        nameFont.family: "Inter"
        nameFont.pixelSize: 13
        nameFont.weight: Font.DemiBold
        // qmllint disable unqualified
        count: ThemeFolderPillCountCapsule {
            horizontalPadding: 6
            verticalPadding: 1
            color: ThemeMix.withAlpha(pill.colors.deepBlue, 0.15)
            text: pill.look.countText
            textColor: pill.foreground
            font.family: "Inter"
            font.pixelSize: 11
            font.weight: Font.Bold
        }
        // qmllint enable unqualified
    }

    // Centred on the outline.
    ThemeShape {
        objectName: "folderPillRim"
        anchors.fill: parent
        shape: ThemeShape.Capsule
        strokeWidth: pill.look.isDropTarget ? 2.5 : 1.5
        strokeGradient: ThemeGradient {
            start: Qt.point(0, 0)
            end: Qt.point(1, 1)
            colors: [Qt.rgba(1, 1, 1, ThemeMix.number(0.8, 0.7,
                                                      pill.selection)), ThemeMix.withAlpha(pill.colors.skyBlue, 0.3)]
        }
    }
}
