import QtQuick
import Quellbox

// The Linear folder pill: a small rounded tab with a symbol (a tray for "All issues", a folder
// for the others), the name and, from one clip on, the count. Selected it takes a white 0.12
// ground, white text and a white 0.15 hairline; the pointer gives an unselected pill a white
// 0.06 ground and a dragged clip a white 0.4 hairline, both at once. The kit's pill gives the
// click, the menu and the drop.
ThemeFolderPill {
    id: pill

    component PillLook: QtObject {
        property real ground
        property real hoverGround
        property real outline
        property real dropOutline
        property real symbol
        property real name
    }
    readonly property PillLook idleLook: PillLook {
        ground: 0; hoverGround: 0.06; outline: 0; dropOutline: 0.4; symbol: 0.4; name: 0.65
    }
    readonly property PillLook selectedLook: PillLook {
        ground: 0.12; outline: 0.15; symbol: 0.9; name: 1
    }

    readonly property string symbol: folderId === null ? "tray" : "folder"

    // The selected look eases out over 150 ms.
    selectionDuration: 150
    selectionCurve: ThemeAnimation.easeOut

    readonly property real groundOpacity: ThemeMix.number(hovered ? idleLook.hoverGround : idleLook.ground,
                                                          selectedLook.ground, shownSelection)
    readonly property real outlineOpacity: ThemeMix.number(look.isDropTarget ? idleLook.dropOutline : idleLook.outline,
                                                           selectedLook.outline, shownSelection)

    cursorShape: Qt.PointingHandCursor
    implicitWidth: labelRow.implicitWidth + 20
    implicitHeight: labelRow.implicitHeight + 12

    ThemeShape {
        objectName: "folderPillTab"
        anchors.fill: parent
        radius: 6
        fillColor: Qt.rgba(1, 1, 1, pill.groundOpacity)
        strokeColor: Qt.rgba(1, 1, 1, pill.outlineOpacity)
        strokeWidth: 1
    }

    ThemeFolderPillLabel {
        id: labelRow
        folderPill: pill
        spacing: 6
        // qmllint disable unqualified
        mark: SystemSymbolIcon {
            objectName: "folderPillSymbol"
            symbol: pill.symbol
            color: Qt.rgba(1, 1, 1, ThemeMix.number(pill.idleLook.symbol, pill.selectedLook.symbol, pill.shownSelection))
            pointSize: 11
        }
        // qmllint enable unqualified
        nameColor: Qt.rgba(1, 1, 1, ThemeMix.number(pill.idleLook.name, pill.selectedLook.name, pill.shownSelection))
        nameFont.family: "Inter"
        nameFont.pixelSize: 12
        nameFont.weight: Font.Medium
        // 0.55, not 0.4: 5:1 on the selected tab's white 0.12, not 3.5:1.
        countColor: Qt.rgba(1, 1, 1, 0.55)
        countFont.family: "Inter"
        countFont.pixelSize: 11
    }
}
