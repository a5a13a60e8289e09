import QtQuick
import Quellbox

// The Sanriocore folder pill: a petal-pink capsule with a faint rose outline, the folder's name
// in soft purple and, from one clip on, its count in a small rose capsule. The selected pill
// ("All ♡" while no folder is chosen) is fuller, its outline stronger, its name bold plum after
// a "♡ "; a pill under a dragged clip is outlined in full rose, 2 wide. The kit's pill gives the
// click, the menu and the drop, always with the stored name.
ThemeFolderPill {
    id: pill

    readonly property SanriocorePalette colors: SanriocorePalette {}

    // The selection runs on the bar's spring.
    selectionDuration: ThemeAnimation.springDuration(0.3, 0.8)
    selectionCurve: ThemeAnimation.springCurve(0.3, 0.8)

    readonly property color textColor: ThemeMix.color(colors.pillNamePurple, colors.barPlum, shownSelection)

    cursorShape: Qt.PointingHandCursor
    implicitWidth: labelRow.implicitWidth + 20
    implicitHeight: labelRow.implicitHeight + 10

    ThemeShape {
        objectName: "folderPillCapsule"
        anchors.fill: parent
        shape: ThemeShape.Capsule
        fillColor: ThemeMix.withAlpha(pill.colors.petalPink, ThemeMix.number(0.35, 0.85, pill.shownSelection))
        strokeColor: pill.look.isDropTarget ? pill.colors.roseAccent
                                            : ThemeMix.withAlpha(pill.colors.roseAccent,
                                                                    ThemeMix.number(0.2, 0.6, pill.shownSelection))
        strokeWidth: pill.look.isDropTarget ? 2 : 1
    }

    ThemeFolderPillLabel {
        id: labelRow
        folderPill: pill
        spacing: 4
        nameText: pill.look.isSelected ? qsTr("♡ ") + pill.label : pill.label
        nameFont.family: "Inter"
        nameFont.pixelSize: 11
        nameFont.weight: pill.look.isSelected ? Font.Bold : Font.DemiBold
        nameColor: pill.textColor
        // qmllint disable unqualified
        count: Item {
            objectName: "folderPillCount"
            width: countText.implicitWidth + 8
            height: countText.implicitHeight + 2

            ThemeShape {
                objectName: "folderPillCountCapsule"
                anchors.fill: parent
                shape: ThemeShape.Capsule
                fillColor: ThemeMix.withAlpha(pill.colors.roseAccent, 0.15)
            }

            Text {
                id: countText
                objectName: "folderPillCountText"
                anchors.centerIn: parent
                text: pill.look.countText
                textFormat: Text.PlainText
                font.family: "Inter"
                font.pixelSize: 9
                font.weight: Font.Bold
                color: pill.textColor
            }
        }
        // qmllint enable unqualified
    }
}
