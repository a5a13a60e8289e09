import QtQuick
import Quellbox

// The Skeuomorphic folder tab: the stored name in Noto Serif and, from one clip on, its count in
// a small capsule, on paper fading downwards (0.7 to 0.4) in leather-brown type; selected it
// turns gold (0.85 to 0.55) with the dark leather's semibold type, a darker rim and a deeper
// shadow, easing in and out over 200 ms. Rounded by 4 under a rim that straddles its edge; a
// clip dragged over a folder's tab rims it in 2 points of gold, never the "All" tab. The kit's
// pill gives the click, the menu and the drop, always with the stored name.
ThemeFolderPill {
    id: pill

    readonly property color leatherDark: Qt.rgba(0.28, 0.17, 0.08, 1)
    readonly property color leatherMid: Qt.rgba(0.42, 0.27, 0.14, 1)
    readonly property color stampGold: Qt.rgba(0.85, 0.68, 0.3, 1)
    readonly property color paperTone: Qt.rgba(0.95, 0.91, 0.83, 1)
    // The two leathers darkened for the tab's type, which then reads at 4.7:1 or more on the
    // paper, on the count's shade and on the gold (3.1, 2.5 and 3.9:1 in the leathers).
    readonly property color leatherMidText: "#301F10"
    readonly property color leatherDarkText: "#2E1C0D"

    // The looks of the pill, unselected → selected.
    component PillLook: QtObject {
        property real shadowOpacity
        property real shadowRadius
    }
    readonly property PillLook idleLook: PillLook {
        shadowOpacity: 0.08; shadowRadius: 1
    }
    readonly property PillLook selectedLook: PillLook {
        shadowOpacity: 0.2; shadowRadius: 3
    }

    readonly property color textColor: ThemeMix.color(leatherMidText, leatherDarkText, shownSelection)
    readonly property color fillTop: ThemeMix.color(ThemeMix.withAlpha(paperTone, 0.7), ThemeMix.withAlpha(stampGold, 0.85),
                                                    shownSelection)
    readonly property color fillBottom: ThemeMix.color(ThemeMix.withAlpha(paperTone, 0.4), ThemeMix.withAlpha(stampGold, 0.55),
                                                       shownSelection)
    readonly property color rimColor: look.isDropTarget ? stampGold
                                                        : ThemeMix.color(ThemeMix.withAlpha(leatherMid, 0.3),
                                                                         ThemeMix.withAlpha(leatherDark, 0.5), shownSelection)
    readonly property real rimWidth: look.isDropTarget ? 2 : 1

    function mixedLook(name: string): real {
        return Math.max(0, ThemeMix.look(idleLook, null, selectedLook, 0, selection, name))
    }

    selectionDuration: 200
    selectionCurve: ThemeAnimation.easeInOut
    cursorShape: Qt.PointingHandCursor
    implicitWidth: row.implicitWidth + 2 * 12
    implicitHeight: row.implicitHeight + 2 * 5

    ThemeShadow {
        objectName: "folderPillShadow"
        anchors.fill: parent
        radius: 4
        blurRadius: pill.mixedLook("shadowRadius")
        offsetY: 1
        color: Qt.rgba(0, 0, 0, pill.mixedLook("shadowOpacity"))
    }

    ThemeShape {
        objectName: "folderPillFace"
        anchors.fill: parent
        radius: 4
        fillGradient: ThemeGradient {
            colors: [pill.fillTop, pill.fillBottom]
        }
    }

    ThemeFolderPillLabel {
        id: row
        folderPill: pill
        spacing: 5
        nameFont.family: "Noto Serif"
        nameFont.pixelSize: 12
        nameFont.weight: pill.look.isSelected ? Font.DemiBold : Font.Normal
        nameColor: pill.textColor
        // qmllint disable unqualified
        count: ThemeFolderPillCountCapsule {
            horizontalPadding: 5
            verticalPadding: 1
            color: ThemeMix.color(Qt.rgba(0, 0, 0, 0.1), ThemeMix.withAlpha(pill.stampGold, 0.3), pill.shownSelection)
            text: pill.look.countText
            textColor: pill.textColor
            font.family: "Noto Serif"
            font.pixelSize: 10
            font.weight: Font.Medium
        }
        // qmllint enable unqualified
    }

    // Centred on the edge: half of it lies outside the pill.
    ThemeShape {
        objectName: "folderPillRim"
        anchors.fill: parent
        radius: 4
        strokeColor: pill.rimColor
        strokeWidth: pill.rimWidth
    }
}
