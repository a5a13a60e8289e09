pragma ComponentBehavior: Bound

import QtQuick
import Quellbox

// The root of every family's control bar: left to right the search group, the folder pills in
// a row that scrolls sideways ("All" first, then one pill per folder of AppState.folders) and
// the family's buttons; inset by the theme's controlBarPaddingLeft and controlBarPaddingRight,
// as high as its controlBarHeight, the controls centred in it. The kit owns the behaviour; the
// family gives components and spacings:
//
//   searchButton      shown while AppState.showSearch is false; its press calls
//                     ThemeControlBarActions.openSearch()
//   (every button here, the field's close control too, is a ThemeBarButton whose hint says
//   what it does: "Search", "New Folder", "Settings", "Close Search")
//   searchField       shown while AppState.showSearch is true, made anew at each opening; holds
//                     a ThemeSearchInput, exposed as its `input` property (it takes the keyboard
//                     as it appears, pastes through the bar's coordinator on Return and closes the
//                     search on Escape), and a close control that calls
//                     ThemeControlBarActions.closeSearch()
//   folderPill        one pill: a Component whose root is a ThemeFolderPill
//   buttons           the trailing group; its new-folder button calls
//                     ThemeControlBarActions.newFolder() and its settings button
//                     ThemeControlBarActions.openSettings()
//   spacing           between the search group, the pill row and the buttons (20)
//   pillSpacing       between pills (4); pillRowPadding: the pill row's left and right inset (2)
//   pillRowOverhang   how far pills and their shadows and glows may draw above and below the
//                     bar (8): the row cuts its pills only at its two ends, so a pill taller
//                     than the bar or one casting a shadow shows whole; the bar keeps its height
//                     (the overhang draws into the window's top padding and the strip's top
//                     inset, which hold nothing else)
//   allLabel          the all-folders pill's name ("All")
//   labelFor(name)    the label a folder's pill shows; a family redeclares this function to
//                     change it (display only: the pill's menu, rename and drop still get the
//                     stored name)
//   searchAnimationDuration, searchAnimationCurve: how the search group's width follows the
//                     field or button shown (200 ms, ease in-out; 0 ms: at once)
//   searchFadeDuration  a cross-fade of the swap, on searchAnimationCurve: the leaving field or
//                     button fades out (taking no input) while the other fades in, and goes once
//                     its fade first reaches nothing, even on a curve that swings back (0 ms: the
//                     leaving one goes at once; a family may fade its own in)
// The family's buttons take no keyboard. Tab reaches the search field and the pill row as a
// whole: there Left and Right show the folder of the pill beside the one shown (the kit rings
// it), and the Menu key or Shift+F10 open that pill's menu.
// The bar makes the components in its own context: a family file that gives them must not
// declare `pragma ComponentBehavior: Bound`.
Item {
    id: bar

    // The strip's coordinator, handed to the search field's input (ThemeView sets it).
    property ThemeClipCollectionCoordinator coordinator
    property Component searchButton
    property Component searchField
    property Component folderPill
    property Component buttons
    property real spacing: 20
    property real pillSpacing: 4
    property real pillRowPadding: 2
    property real pillRowOverhang: 8
    property string allLabel: qsTr("All")
    property int searchAnimationDuration: 200
    property var searchAnimationCurve: ThemeAnimation.easeInOut
    property int searchFadeDuration: 0

    readonly property Item searchGroup: searchGroup
    readonly property Flickable folderRow: folderRow
    // Where the pill row cuts its pills: its two ends, and pillRowOverhang above and below.
    readonly property Item folderRowClip: folderRowClip

    function labelFor(name: string): string {
        return name
    }

    implicitHeight: ThemeMetrics.controlBarHeight

    // The search field or the search button: made when it is to show, kept while it fades out.
    component SearchSlot: Loader {
        id: searchSlot

        property bool shown
        // Fading out: kept until its fade first reaches nothing. A curve that swings back (a
        // spring's overshoot) must not make the control again: a search field made again would
        // take the keyboard from the strip.
        property bool leaving: false

        anchors.verticalCenter: parent.verticalCenter
        active: shown || leaving
        enabled: shown
        opacity: shown ? 1 : 0
        // Without a fade the opacity may already be 0 here.
        onShownChanged: leaving = !shown && opacity > 0
        onOpacityChanged: {
            if (!shown && opacity <= 0)
                leaving = false
        }
        Behavior on opacity {
            enabled: bar.searchFadeDuration > 0
            NumberAnimation {
                duration: bar.searchFadeDuration
                easing.type: Easing.BezierSpline
                easing.bezierCurve: bar.searchAnimationCurve
            }
        }
    }

    // One pill of the row: the family's pill, given its folder.
    component PillSlot: Loader {
        id: slot

        property var folderId: null
        property string name
        property string label
        property int clipCount
        property string pillName

        readonly property ThemeFolderPill pill: item as ThemeFolderPill

        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        sourceComponent: bar.folderPill
        onLoaded: item.objectName = slot.pillName

        Binding {
            target: slot.pill
            when: slot.pill !== null
            property: "rowHasKeyboard"
            value: folderRow.activeFocus
        }
        Binding {
            target: slot.pill
            when: slot.pill !== null
            property: "folderId"
            value: slot.folderId
        }
        Binding {
            target: slot.pill
            when: slot.pill !== null
            property: "name"
            value: slot.name
        }
        Binding {
            target: slot.pill
            when: slot.pill !== null
            property: "label"
            value: slot.label
        }
        Binding {
            target: slot.pill
            when: slot.pill !== null
            property: "clipCount"
            value: slot.clipCount
        }
    }

    Item {
        id: row
        anchors.fill: parent
        anchors.leftMargin: ThemeMetrics.controlBarPaddingLeft
        anchors.rightMargin: ThemeMetrics.controlBarPaddingRight

        Item {
            id: searchGroup
            objectName: "searchGroup"
            // Above the pill row, which slides right behind the field as the group widens: a
            // click on the field's clear button meanwhile must reach it, not a pill.
            z: 1
            anchors.verticalCenter: parent.verticalCenter
            width: AppState.showSearch ? fieldLoader.width : buttonLoader.width
            height: Math.max(fieldLoader.height, buttonLoader.height)
            Behavior on width {
                enabled: bar.searchAnimationDuration > 0
                NumberAnimation {
                    duration: bar.searchAnimationDuration
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: bar.searchAnimationCurve
                }
            }

            SearchSlot {
                id: fieldLoader
                objectName: "searchFieldLoader"
                shown: AppState.showSearch
                sourceComponent: bar.searchField

                // The field's input: the field itself, or the `input` it exposes.
                property var field: item
                readonly property ThemeSearchInput input: (item as ThemeSearchInput)
                                                          ?? (field?.input as ThemeSearchInput) ?? null

                Binding {
                    target: fieldLoader.input
                    when: fieldLoader.input !== null
                    property: "coordinator"
                    value: bar.coordinator
                }
            }

            SearchSlot {
                id: buttonLoader
                objectName: "searchButtonLoader"
                shown: !AppState.showSearch
                sourceComponent: bar.searchButton
            }
        }

        // The pills' cut: the row's ends, and far enough above and below the bar for a pill
        // taller than the bar, its shadow or its glow.
        Item {
            id: folderRowClip
            objectName: "folderRowClip"
            anchors.left: searchGroup.right
            anchors.leftMargin: bar.spacing
            anchors.right: buttonsLoader.left
            anchors.rightMargin: bar.spacing
            anchors.top: parent.top
            anchors.topMargin: -bar.pillRowOverhang
            anchors.bottom: parent.bottom
            anchors.bottomMargin: -bar.pillRowOverhang
            clip: true

            // Only the pills in view (and a little beyond) are made: a user with thousands of
            // folders scrolls a row of a few dozen pills, made and let go as they come and go.
            // "All" lies in the row's left margin, before the first folder, and scrolls with it.
            ListView {
                id: folderRow
                objectName: "folderRow"
                x: 0
                y: bar.pillRowOverhang
                width: parent.width
                height: bar.height
                contentHeight: height
                orientation: ListView.Horizontal
                spacing: bar.pillSpacing
                leftMargin: bar.pillRowPadding + allFolders.width + bar.pillSpacing
                rightMargin: bar.pillRowPadding
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                interactive: contentWidth + leftMargin + rightMargin > width
                // The row takes the keyboard as one control; nothing here is a current row.
                activeFocusOnTab: true
                keyNavigationEnabled: false
                currentIndex: -1
                highlightFollowsCurrentItem: false
                Accessible.role: Accessible.PageTabList
                Accessible.name: qsTr("Folders")

                // The pill shown selected, made and brought into view first.
                function selectedPill(): ThemeFolderPill {
                    const row = ThemeControlBarActions.selectedFolderRow()
                    if (row < 0) {
                        positionViewAtBeginning()
                        return allFolders.pill
                    }
                    positionViewAtIndex(row, ListView.Contain)
                    return (itemAtIndex(row) as Loader)?.item as ThemeFolderPill
                }

                onActiveFocusChanged: {
                    if (activeFocus)
                        selectedPill()
                }
                Keys.onLeftPressed: ThemeControlBarActions.selectAdjacentFolder(-1)
                Keys.onRightPressed: ThemeControlBarActions.selectAdjacentFolder(1)
                Keys.onPressed: event => {
                    const menuKey = event.key === Qt.Key_Menu
                                  || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))
                    if (!menuKey)
                        return
                    event.accepted = true
                    folderRow.selectedPill()?.openMenu()
                }

                Connections {
                    target: AppState
                    function onSelectedFolderIdChanged() {
                        if (folderRow.activeFocus)
                            folderRow.selectedPill()
                    }
                }

                // The content's origin is the left margin's start, which moves with the first
                // folder when the view re-estimates where it lies.
                PillSlot {
                    id: allFolders
                    x: folderRow.originX + bar.pillRowPadding
                    folderId: null
                    name: bar.allLabel
                    label: bar.allLabel
                    clipCount: 0
                    pillName: "allFolderPill"
                }

                model: FolderListModel {}
                delegate: PillSlot {
                    id: folderSlot
                    required folderId
                    required name
                    required clipCount
                    label: bar.labelFor(ThemeText.singleLine(folderSlot.name))
                    pillName: "folderPill"
                }
            }
        }

        Loader {
            id: buttonsLoader
            objectName: "buttons"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: bar.buttons
        }
    }
}
