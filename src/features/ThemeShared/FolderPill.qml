import QtQuick
import Quellbox

// The default theme's folder pill: a capsule with the folder's colour dot, its name and its
// clip count; "All" (folderId null) has no dot and no count. The kit's pill gives the click,
// the menu and the drop. Its type is white on the dark panel and the label colour on the light
// one, whose veiled grey leaves white at about 2:1.
ThemeFolderPill {
    id: pill

    readonly property color ink: ColorScheme.effectiveDark ? "white" : SystemColors.label

    implicitWidth: labelRow.implicitWidth + 16
    implicitHeight: labelRow.implicitHeight + 12

    // A change of selection fades, as the default animation does (0.35 s, easing in and out);
    // the pointer's highlight follows at once.
    selectionDuration: 350
    selectionCurve: ThemeAnimation.easeInOut
    readonly property real highlight: pill.hovered ? 1 : selection

    ThemeDropShadow {
        id: body
        anchors.fill: parent
        active: pill.highlight > 0
        radius: 10
        samples: 21
        verticalOffset: 4
        color: Qt.rgba(0, 0, 0, 0.25 * pill.highlight)

        Rectangle {
            objectName: "folderPillCapsule"
            anchors.fill: parent
            radius: height / 2
            color: Qt.rgba(1, 1, 1, 0.1 * pill.highlight)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.3 * pill.highlight)
        }

        Rectangle {
            objectName: "folderPillDropBorder"
            anchors.fill: parent
            radius: height / 2
            color: "transparent"
            border.width: pill.look.isDropTarget ? 2 : 0
            border.color: pill.look.accentColor
        }

        ThemeFolderPillLabel {
            id: labelRow
            folderPill: pill
            spacing: 6
            // qmllint disable unqualified
            mark: Item {
                objectName: "folderPillDot"
                width: 13
                height: 8

                Rectangle {
                    x: 2.5 + 4
                    width: 8
                    height: 8
                    radius: 4
                    color: pill.look.dotColor
                    opacity: 0.45
                }
                Rectangle {
                    x: 2.5
                    width: 8
                    height: 8
                    radius: 4
                    color: pill.look.dotColor
                }
            }
            // qmllint enable unqualified
            markShown: pill.look.showsDot
            nameColor: pill.ink
            nameFont.family: "Inter"
            nameFont.pixelSize: 13
            nameFont.weight: Font.Medium
            // qmllint disable unqualified
            count: Text {
                objectName: "folderPillCount"
                // A baseline offset of 5: the glyphs sit 5 above the bottom of a frame 5 taller.
                bottomPadding: 5
                text: pill.look.countText
                color: pill.ink
                font.family: "Inter"
                font.pixelSize: 9
                font.weight: Font.DemiBold
            }
            // qmllint enable unqualified
        }
    }
}
