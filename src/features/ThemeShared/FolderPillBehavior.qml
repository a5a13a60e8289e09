import QtQuick
import Qt.labs.platform as Platform
import Quellbox

// Laid over every theme's folder pill, last: the secondary-click menu (Rename, Delete; none
// for "All"), which openMenu() opens from the keyboard, and the drop target for dragged cards.
// Changes nothing of the pill's look.
FolderPillBehaviorBase {
    id: behavior

    function openMenu() {
        if (behavior.hasMenu)
            menu.open(behavior)
    }

    DropArea {
        objectName: "folderPillDropArea"
        anchors.fill: parent
        keys: behavior.dropKeys
        onEntered: behavior.setDropTargeted(true)
        onExited: behavior.setDropTargeted(false)
        onDropped: drop => {
            drop.accept();
            behavior.drop(drop.getDataAsString(behavior.dropKeys[0]));
        }
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: {
            if (behavior.hasMenu)
                menu.open();
        }
    }

    Platform.Menu {
        id: menu
        objectName: "folderPillMenu"

        Platform.MenuItem {
            text: qsTr("Rename")
            onTriggered: behavior.rename()
        }
        Platform.MenuItem {
            text: qsTr("Delete")
            onTriggered: behavior.requestDelete()
        }
    }
}
