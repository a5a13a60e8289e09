import QtQuick
import QtQuick.Layouts
import Quellbox

// A file clip of one image file: the picture read from disk now, fitted with 20 points around
// it; a spinner while it loads; the file's name and "File not available" when it is gone or
// is no picture. The footer always names the file, and adds its recorded size and, once
// loaded, its pixel size.
ColumnLayout {
    id: root

    required property var clipRecord

    objectName: "SingleImageFilePreviewRenderer"

    spacing: 0

    SingleImageFilePreviewModel {
        id: file
        clipRecord: root.clipRecord
        boundingSize: Qt.size(area.width * Screen.devicePixelRatio, area.height * Screen.devicePixelRatio)
    }

    Item {
        Layout.fillWidth: true
        Layout.fillHeight: true

        Item {
            id: area
            anchors.fill: parent
            anchors.margins: 20

            Image {
                objectName: "previewImage"
                anchors.fill: parent
                visible: file.hasImage
                source: file.source
                fillMode: Image.PreserveAspectFit
                smooth: true
                mipmap: true
            }
        }
        ThemeSpinner {
            objectName: "previewLoading"
            anchors.centerIn: parent
            width: 32
            height: 32
            color: SystemColors.secondaryLabel
            visible: file.isLoading
        }
        ClipPreviewUnavailableState {
            objectName: "previewUnavailable"
            anchors.fill: parent
            visible: !file.isLoading && !file.hasImage
            symbol: "photo.badge.exclamationmark"
            title: file.name
            titleWeight: Font.Medium
            detail: qsTr("File not available")
        }
    }

    ClipPreviewDivider {}

    RowLayout {
        objectName: "previewFileFooter"
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.topMargin: 10
        Layout.bottomMargin: 10
        spacing: 16

        ClipPreviewLabel {
            objectName: "previewFileName"
            Layout.fillWidth: true
            Layout.maximumWidth: implicitWidth
            symbol: "photo"
            text: file.name
            elide: Text.ElideMiddle
        }
        ClipPreviewFooterValue {
            objectName: "previewFileSize"
            visible: file.sizeText !== ""
            text: file.sizeText
        }
        ClipPreviewFooterValue {
            objectName: "previewFileDimensions"
            visible: file.dimensions !== ""
            text: file.dimensions
        }
        Item {
            Layout.fillWidth: true
            implicitHeight: 16
        }
    }
}
