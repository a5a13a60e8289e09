import QtQuick
import Quellbox

// The panel's content for one family, as the root view loads it (`<Prefix>ThemeView`, in the
// family's folder): the family's container around its control bar, below the top padding of the
// theme's metrics, and its clip history below the bar. A family fills the three slots and draws
// nothing here:
//
//   container   the family's ThemeContainer; fills the view's width
//   controlBar  the family's ThemeControlBar; at ThemeMetrics.windowTopPadding, as wide as the
//               container's contentItem and as high as the bar's implicit height, given the
//               strip's coordinator for its search field's Return
//   history     the family's ThemeClipHistoryView; fills the rest of the contentItem, its cards
//               as high as the metrics' card size less the container's chromeHeight
//
// The keyboard goes back to the strip whenever the search closes and whenever a folder dialog
// closes (the root view sets `dialogShowing`), and to the strip of a view made while no search
// field or dialog wants it.
Item {
    id: view

    property ThemeContainer container
    property ThemeControlBar controlBar
    property ThemeClipHistoryView history
    property bool dialogShowing: false

    readonly property ThemeKeyHandlingCollectionView strip: history && history.collection
                                                            ? history.collection.listView : null

    function giveKeyboardToStrip() {
        if (strip)
            strip.forceActiveFocus()
    }

    implicitHeight: ThemeMetrics.contentHeight
    height: implicitHeight

    Binding {
        target: view.container
        property: "parent"
        value: view
    }
    Binding {
        target: view.container
        property: "width"
        value: view.width
    }

    Binding {
        target: view.controlBar
        property: "parent"
        value: view.container ? view.container.contentItem : null
    }
    Binding {
        target: view.controlBar
        property: "coordinator"
        value: view.history && view.history.collection ? view.history.collection.coordinator : null
    }
    Binding {
        target: view.controlBar
        property: "y"
        value: ThemeMetrics.windowTopPadding
    }
    Binding {
        target: view.controlBar
        property: "width"
        value: view.container ? view.container.contentItem.width : 0
    }
    Binding {
        target: view.controlBar
        property: "height"
        value: view.controlBar ? view.controlBar.implicitHeight : 0
    }

    Binding {
        target: view.history
        property: "parent"
        value: view.container ? view.container.contentItem : null
    }
    Binding {
        target: view.history
        property: "y"
        value: view.controlBar ? view.controlBar.y + view.controlBar.height : 0
    }
    Binding {
        target: view.history
        property: "width"
        value: view.container ? view.container.contentItem.width : 0
    }
    Binding {
        target: view.history
        property: "height"
        value: view.container && view.history ? view.container.contentItem.height - view.history.y : 0
    }

    Binding {
        target: view.history ? view.history.collection : null
        property: "cardHeight"
        value: ThemeMetrics.cardSize.height - (view.container ? view.container.chromeHeight : 0)
    }

    Connections {
        target: AppState
        function onShowSearchChanged() {
            if (!AppState.showSearch)
                view.giveKeyboardToStrip()
        }
    }

    onDialogShowingChanged: {
        if (!dialogShowing)
            giveKeyboardToStrip()
    }

    Component.onCompleted: {
        const dialogOpen = AppState.showFolderCreation || AppState.showFolderRename || AppState.showFolderDelete
        if (!AppState.showSearch && !dialogOpen)
            giveKeyboardToStrip()
    }
}
