import QtQuick
import Quellbox

// The Liquid Glass folder pill: a capsule of the ultra-thin material under a faint white fill,
// with the folder's name and, from one clip on, its count in a small dark capsule, and a
// four-colour rim. Selected, the fill turns white at 0.38, the name takes the full primary
// colour and the rim brightens and widens to 1.5; under a dragged clip only the rim's first
// stop and its width light up. The label keeps a doubled padding, so the pill stands about 44
// high. The kit's pill gives the click, the menu and the drop.
ThemeFolderPill {
    id: pill

    // The looks, unselected → selected.
    component PillLook: QtObject {
        property real fill
        property real foreground
        property real rimTop
        property real rimBlue
        property real rimPink
        property real rimWidth
    }
    readonly property PillLook idleLook: PillLook {
        fill: 0.08; foreground: 0.8; rimTop: 0.6; rimBlue: 0.2; rimPink: 0.1; rimWidth: 1
    }
    readonly property PillLook selectedLook: PillLook {
        fill: 0.38; foreground: 1; rimTop: 0.9; rimBlue: 0.4; rimPink: 0.28; rimWidth: 1.5
    }

    // The selection runs on the bar's spring.
    selectionDuration: ThemeAnimation.springDuration(0.3, 0.72)
    selectionCurve: ThemeAnimation.springCurve(0.3, 0.72)

    function lookOf(name: string): real {
        return Math.max(0, ThemeMix.look(idleLook, null, selectedLook, 0, selection, name))
    }
    // Lit: selected or under a dragged clip. The drop target lights at once.
    function lit(shown: real, selected: real): real {
        return look.isDropTarget ? Math.max(selected, shown) : shown
    }

    readonly property color foreground: ThemeMix.withAlpha(SystemColors.label, SystemColors.label.a * Math.min(1, lookOf("foreground")))
    readonly property real rimWidth: lit(lookOf("rimWidth"), selectedLook.rimWidth)

    cursorShape: Qt.PointingHandCursor
    implicitWidth: labelRow.implicitWidth + 56
    implicitHeight: labelRow.implicitHeight + 28

    ThemeMaterial {
        anchors.fill: parent
        material: ThemeMaterial.UltraThin
        shape: ThemeShape.Capsule
    }

    ThemeShape {
        objectName: "folderPillCapsule"
        anchors.fill: parent
        shape: ThemeShape.Capsule
        // Dark glass in the dark scheme, where white glass left the white names at 2.8:1.
        readonly property real shade: ColorScheme.effectiveDark ? 0 : 1
        fillColor: Qt.rgba(shade, shade, shade, pill.lookOf("fill"))
    }

    ThemeFolderPillLabel {
        id: labelRow
        folderPill: pill
        spacing: 5
        nameColor: pill.foreground
        nameFont.family: "Inter"
        nameFont.pixelSize: 13
        nameFont.weight: Font.DemiBold
        // qmllint disable unqualified
        count: ThemeFolderPillCountCapsule {
            horizontalPadding: 5
            verticalPadding: 1.5
            color: Qt.rgba(0, 0, 0, 0.12)
            text: pill.look.countText
            textColor: pill.foreground
            font.family: "Inter"
            font.pixelSize: 11
            font.weight: Font.Bold
        }
        // qmllint enable unqualified
    }

    ThemeShape {
        objectName: "folderPillRim"
        anchors.fill: parent
        shape: ThemeShape.Capsule
        strokeWidth: pill.rimWidth
        strokeGradient: LiquidGlassRimGradient {
            colors: [Qt.rgba(1, 1, 1, pill.lit(pill.lookOf("rimTop"), pill.selectedLook.rimTop)),
                Qt.rgba(0.7, 0.85, 1.0, pill.lookOf("rimBlue")), Qt.rgba(1.0, 0.7, 0.9, pill.lookOf("rimPink")),
                Qt.rgba(1, 1, 1, 0.05)]
        }
    }
}
