pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quellbox

// A file clip's files, one row each in stored order, scrolling vertically; "No file
// information available" when the clip lists none. The footer counts the files.
ColumnLayout {
    id: root

    required property var clipRecord

    objectName: "FileClipPreviewRenderer"

    spacing: 0

    FileClipPreviewModel {
        id: files
        clipRecord: root.clipRecord
    }

    ClipPreviewUnavailableState {
        objectName: "previewNoFiles"
        Layout.fillWidth: true
        Layout.fillHeight: true
        visible: files.rows.length === 0
        symbol: "doc.badge.questionmark"
        title: qsTr("No file information available")
    }

    ListView {
        id: list
        objectName: "previewFileList"
        Layout.fillWidth: true
        Layout.fillHeight: true
        visible: files.rows.length > 0
        clip: true
        spacing: 4
        topMargin: 16
        bottomMargin: 16
        boundsBehavior: Flickable.StopAtBounds
        model: files.rows
        ScrollBar.vertical: ScrollBar {}

        delegate: FileRowView {
            required property var modelData
            x: 16
            width: list.width - 32
            info: modelData
        }
    }

    ClipPreviewDivider {}

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.topMargin: 10
        Layout.bottomMargin: 10

        ClipPreviewLabel {
            objectName: "previewFileCount"
            symbol: "doc.on.doc"
            text: files.countText
        }
        Item {
            Layout.fillWidth: true
        }
    }
}
