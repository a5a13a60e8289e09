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
//   selection                  0 → 1 as the pill turns selected and back, on the family's
//                              selectionDuration (ms) and selectionCurve (a bezierCurve list:
//                              ThemeAnimation.springCurve with springDuration for a spring),
//                              as ThemeCardMotion takes them; a pill takes its folder's look at
//                              once when it is made or handed another folder, and while its
//                              window is hidden. A family mixes its looks with it:
//
//                                  fillColor: Qt.rgba(1, 1, 1, 0.15 + 0.25 * pill.selection)
//
//   shownSelection             the selection held between 0 and 1, for the looks a spring's
//                              overshoot must not carry past either end
//   settled                    true from the turn of the event loop after the pill is made, when
//                              the bar has given it its folder (for looks other than the
//                              selection that a family animates only from then on)
// The family gives the pill its implicit size. While the bar's pill row holds the keyboard the
// kit rings the selected pill in the accent colour, over the family's drawing.
Item {
    id: pill

    property var folderId: null
    property string name
    property string label: name
    property int clipCount: 0
    property int cursorShape: Qt.ArrowCursor
    readonly property real maximumLabelWidth: 200

    property int selectionDuration: ThemeAnimation.springDuration(0.3, 0.6)
    property var selectionCurve: ThemeAnimation.springCurve(0.3, 0.6)

    // Set by the bar: its pill row holds the keyboard.
    property bool rowHasKeyboard: false

    readonly property FolderPillViewModel look: viewModel
    readonly property bool hovered: hover.hovered
    readonly property bool settled: settle.settled
    readonly property alias selection: progress.selection
    readonly property real shownSelection: Math.max(0, Math.min(1, selection))

    // The selection progress follows the look: animated while the pill keeps its folder and its
    // window shows, at once otherwise.
    function followSelection(animated: bool) {
        const to = viewModel.isSelected ? 1 : 0
        const window = pill.Window.window
        if (!animated || !progress.made || !window || !window.visible || pill.selectionDuration <= 0) {
            selectionAnimation.stop()
            progress.selection = to
            return
        }
        if (selectionAnimation.running && selectionAnimation.to === to)
            return
        selectionAnimation.stop()
        if (progress.selection === to)
            return
        selectionAnimation.to = to
        selectionAnimation.start()
    }

    QtObject {
        id: progress
        property real selection: 0
        property bool made: false
    }

    NumberAnimation {
        id: selectionAnimation
        target: progress
        property: "selection"
        duration: pill.selectionDuration
        easing.type: Easing.BezierSpline
        easing.bezierCurve: pill.selectionCurve
    }

    // The look of a new folder is computed before its selection flag changes: the folder's
    // change comes first and shows its look at once; the flag's change then finds it shown.
    Connections {
        target: viewModel
        function onFolderIdChanged() {
            pill.followSelection(false)
        }
        function onIsSelectedChanged() {
            pill.followSelection(true)
        }
    }

    Component.onCompleted: {
        progress.made = true
        followSelection(false)
    }

    ThemeTimer {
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

    // The context menu, as a secondary click opens it.
    function openMenu() {
        behavior.openMenu()
    }

    // Above whatever the family draws.
    FolderPillBehavior {
        id: behavior
        z: 1
        anchors.fill: parent
        folderId: pill.folderId
        name: pill.name
    }

    Rectangle {
        objectName: "pillKeyboardMark"
        z: 2
        visible: pill.rowHasKeyboard && viewModel.isSelected
        anchors.fill: parent
        anchors.margins: -3
        radius: Math.min(height / 2, 8)
        color: "transparent"
        border.width: 2
        border.color: viewModel.accentColor
        antialiasing: true
    }
}
