import QtQuick
import Quellbox

// The root of every family's folder pill. The control bar makes the pills and sets their
// folder; the kit gives hover, the click that filters the list by the pill's folder, and, laid
// over the family's drawing, the secondary-click menu (Rename, Delete) and the drop target,
// always with the stored name. The family only draws, from:
//
//   folderId, name, clipCount  the pill's folder (folderId null: the all-folders pill); name is
//                              the stored name
//   label                      what the pill shows for its name (the bar's labelTransform),
//                              always one line
//   maximumLabelWidth          the widest the label may be drawn: longer labels elide at it
//                              (width: Math.min(implicitWidth, pill.maximumLabelWidth) with
//                              elide: Text.ElideRight), so a long name never pushes the pills
//                              after it out of reach
//   look                       FolderPillViewModel: isSelected, isDropTarget, isHighlighted,
//                              hovered, showsDot, dotColor, showsCount, countText, accentColor
//                              (the scheme's accent, for drop and selection marks)
//   hovered                    the pointer is over the pill
//   cursorShape                the pointer's shape over the pill (the arrow)
//   settled                    true from the turn of the event loop after the pill is made, when
//                              the bar has given it its folder: a family animates look changes
//                              only while settled, so a new pill starts at its own look
// The family gives the pill its implicit size.
Item {
    id: pill

    property var folderId: null
    property string name
    property string label: name
    property int clipCount: 0
    property int cursorShape: Qt.ArrowCursor
    readonly property real maximumLabelWidth: 200

    readonly property FolderPillViewModel look: viewModel
    readonly property bool hovered: hover.hovered
    readonly property bool settled: settle.settled

    Timer {
        id: settle
        property bool settled: false
        interval: 0
        running: true
        onTriggered: settled = true
    }

    FolderPillViewModel {
        id: viewModel
        folderId: pill.folderId
        name: pill.name
        clipCount: pill.clipCount
        hovered: hover.hovered
    }

    HoverHandler {
        id: hover
        cursorShape: pill.cursorShape
    }

    TapHandler {
        acceptedButtons: Qt.LeftButton
        onTapped: viewModel.select()
    }

    // Above whatever the family draws.
    FolderPillBehavior {
        z: 1
        anchors.fill: parent
        folderId: pill.folderId
        name: pill.name
    }
}
