import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quellbox

// One folder of the Folders tab: its drag handle, name, live clip count (none for an empty
// folder) and trash button. The handle is the only place a drag starts; the whole row takes
// a folder dragged over it, which moves there, and its drop stores the order shown.
SettingsRow {
    id: row

    required property FoldersSettingsModel foldersModel
    required property var folderId
    required property string name
    required property string countText

    objectName: "folderRow"

    Item {
        id: handle

        objectName: "folderDragHandle"
        implicitWidth: handleSymbol.implicitWidth
        implicitHeight: handleSymbol.implicitHeight

        // Started once the pointer has moved far enough; the system drag then runs until the
        // button comes up.
        function startDrag() {
            if (dragHandler.active)
                Drag.active = true
        }

        Drag.dragType: Drag.Automatic
        Drag.supportedActions: Qt.MoveAction
        Drag.mimeData: ({
                "text/plain": String(row.folderId)
            })
        Drag.imageSource: "image://quellboxfolderdrag/" + (SystemColors.effectiveDark ? "dark" : "light")
        Drag.hotSpot: Qt.point(15, 15)
        Drag.onDragFinished: row.foldersModel.dragEnded()

        SystemSymbolIcon {
            id: handleSymbol
            anchors.fill: parent
            symbol: "line.3.horizontal"
            pointSize: 14
            color: SystemColors.secondaryLabel
        }

        HoverHandler {
            id: handleHover
        }

        DragHandler {
            id: dragHandler
            target: null
            onActiveChanged: {
                if (active) {
                    row.foldersModel.beginDrag(row.folderId)
                    Qt.callLater(handle.startDrag)
                } else if (!handle.Drag.active) {
                    // Let go before the system drag began: no drag ends later.
                    row.foldersModel.dragEnded()
                }
            }
        }

        ToolTip.visible: handleHover.hovered && !dragHandler.active
        ToolTip.delay: 700
        ToolTip.text: qsTr("Drag to reorder")
    }

    SettingsText {
        objectName: "folderName"
        Layout.fillWidth: false
        Layout.maximumWidth: Math.max(0, row.width - 130)
        text: ThemeText.singleLine(row.name)
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.weight: Font.Medium
    }

    SettingsText {
        objectName: "folderCount"
        visible: row.countText !== ""
        text: row.countText
        secondary: true
        font.pixelSize: 11
    }

    Item {
        Layout.fillWidth: true
    }

    AbstractButton {
        id: deleteButton

        objectName: "deleteFolderButton"
        implicitWidth: 20
        implicitHeight: 20
        focusPolicy: Qt.TabFocus
        Accessible.name: qsTr("Delete")
        onClicked: row.foldersModel.requestDelete(row.folderId)

        contentItem: SystemSymbolIcon {
            symbol: "trash"
            pointSize: 13
            color: SystemColors.red
        }
        background: Item {}

        FocusRing {
            visible: deleteButton.visualFocus
            innerRadius: 4
        }
    }

    // Over the whole row, outside its layout.
    DropArea {
        objectName: "folderDropArea"
        parent: row
        anchors.fill: parent
        keys: ["text/plain"]

        onEntered: drag => {
            row.foldersModel.dragEntered(row.folderId)
            if (row.foldersModel.proposesMove())
                drag.accept(Qt.MoveAction)
        }
        onDropped: drop => {
            if (row.foldersModel.drop())
                drop.accept(Qt.MoveAction)
            else
                drop.accepted = false
        }
    }
}
