import QtQuick
import Quellbox

// The Pixel Art folder pill: the label in JetBrains Mono capitals with "x7" after it from one
// clip on, black on white under a 3-point black border, over a hard black shadow whose far
// edge always lies 4 right of and below the pill's place. Under the pointer it lifts 2 up and
// left over a shadow 6 away, at once; selected it sinks 2 right and down onto a shadow 2 away,
// takes its name's colour (grey for "ALL") with white type (black on the light colours, where
// white cannot be read) and a white line 2 to 4 points in, over 100 ms, linearly. A clip dragged over a folder's pill outlines it in yellow across its
// edge. The kit's pill gives the click, the menu and the drop, always with the stored name.
ThemeFolderPill {
    id: pill

    // The looks of the three states, idle → pointer over the pill → selected (selected wins).
    component PillLook: QtObject {
        property real shadowOffset
        property real pillOffset
    }
    readonly property PillLook idleLook: PillLook {
        shadowOffset: 4; pillOffset: 0
    }
    readonly property PillLook hoverLook: PillLook {
        shadowOffset: 6; pillOffset: -2
    }
    readonly property PillLook selectedLook: PillLook {
        shadowOffset: 2; pillOffset: 2
    }

    readonly property real hover: hovered ? 1 : 0
    // "All"'s grey is deep enough for its white name when selected.
    readonly property color pillColor: folderId === null ? Qt.rgba(0.45, 0.45, 0.45, 1) : ThemeClipCardLogic.appColor(label)
    readonly property color fill: ThemeMix.color(Qt.rgba(1, 1, 1, 1), pillColor, shownSelection)
    readonly property color textColor: ThemeMix.color(Qt.rgba(0, 0, 0, 1), ThemeInk.on(pillColor), shownSelection)
    readonly property real shadowOffset: mixedLook("shadowOffset")
    readonly property real pillOffset: mixedLook("pillOffset")
    // The yellow outline reaches 2 past the edge, and the shadow copies it.
    readonly property real outlineReach: pill.look.isDropTarget ? 2 : 0

    function mixedLook(name: string): real {
        return ThemeMix.look(idleLook, hoverLook, selectedLook, hover, selection, name)
    }

    selectionDuration: 100
    selectionCurve: ThemeAnimation.linear
    cursorShape: Qt.PointingHandCursor
    // On whole points, and an even height centred in the bar, so that every edge falls on a
    // pixel.
    implicitWidth: Math.ceil(row.implicitWidth) + 2 * 14
    implicitHeight: 2 * Math.ceil(row.implicitHeight / 2) + 2 * 8

    Rectangle {
        objectName: "folderPillShadow"
        x: pill.pillOffset + pill.shadowOffset - pill.outlineReach
        y: pill.pillOffset + pill.shadowOffset - pill.outlineReach
        width: pill.width + 2 * pill.outlineReach
        height: pill.height + 2 * pill.outlineReach
        color: "black"
    }

    Item {
        objectName: "folderPillFace"
        x: pill.pillOffset
        y: pill.pillOffset
        width: pill.width
        height: pill.height

        Rectangle {
            objectName: "folderPillFrame"
            anchors.fill: parent
            color: pill.fill
            border.width: 3
            border.color: "black"
        }

        // 2 to 4 points in from the edge.
        Rectangle {
            objectName: "folderPillInnerLine"
            anchors.fill: parent
            anchors.margins: 2
            visible: opacity > 0
            opacity: pill.shownSelection
            color: "transparent"
            border.width: 2
            border.color: "white"
        }

        ThemeFolderPillLabel {
            id: row
            folderPill: pill
            spacing: 6
            nameFont.family: "JetBrains Mono"
            nameFont.weight: Font.ExtraBold
            nameFont.pixelSize: 13
            nameColor: pill.textColor
            // qmllint disable unqualified
            count: Text {
                objectName: "folderPillCount"
                text: qsTr("x%1").arg(pill.look.countText)
                textFormat: Text.PlainText
                font.family: "JetBrains Mono"
                font.weight: Font.Bold
                font.pixelSize: 10
                color: pill.textColor
                opacity: 0.8
            }
            // qmllint enable unqualified
        }

        // Centred on the edge: 2 points over the pill, 2 beside it.
        ThemeShape {
            objectName: "folderPillDropOutline"
            anchors.fill: parent
            visible: pill.look.isDropTarget
            strokeColor: SystemColors.yellow
            strokeWidth: 4
        }
    }
}
