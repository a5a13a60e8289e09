import QtQuick
import Quellbox

// The default family as the root view shows it: its container around its control bar (below
// the top padding of the theme chosen in the settings) and its clip history.
DefaultSystemThemeContainer {
    id: view

    readonly property DefaultSystemControlBarView controlBar: bar
    readonly property DefaultSystemClipHistoryView history: history

    Column {
        anchors.fill: parent

        Item {
            id: barArea
            width: parent.width
            height: ThemeMetrics.windowTopPadding + bar.implicitHeight

            DefaultSystemControlBarView {
                id: bar
                objectName: "DefaultSystemControlBarView"
                y: ThemeMetrics.windowTopPadding
                width: parent.width
                height: implicitHeight
            }
        }

        DefaultSystemClipHistoryView {
            id: history
            objectName: "DefaultSystemClipHistoryView"
            width: parent.width
            height: parent.height - barArea.height
        }
    }

    // A closed search field gives the keyboard back to the strip.
    Connections {
        target: AppState
        function onShowSearchChanged() {
            if (!AppState.showSearch)
                history.collection.listView.forceActiveFocus()
        }
    }
}
