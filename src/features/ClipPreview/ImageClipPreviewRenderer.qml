import QtQuick
import QtQuick.Layouts
import Quellbox

// An image clip's picture, fitted into the preview with 20 points around it; a spinner while
// its bytes load; "Image unavailable" when there are none or they are no picture. Once bytes
// were found (a picture or not), a footer gives the pixel size and file size capture recorded.
ColumnLayout {
    id: root

    required property var clipRecord

    objectName: "ImageClipPreviewRenderer"

    readonly property bool shown: loader.hasImage && picture.status !== Image.Error

    spacing: 0

    // Decoded to fit the whole preview window, whatever part of it the picture gets.
    ThemeClipImageLoader {
        id: loader
        clipRecord: root.clipRecord
        maximumPixelSize: Qt.size(Math.ceil(620 * Screen.devicePixelRatio), Math.ceil(500 * Screen.devicePixelRatio))
    }
    ImageClipPreviewModel {
        id: info
        clipRecord: root.clipRecord
    }

    Item {
        Layout.fillWidth: true
        Layout.fillHeight: true

        Image {
            id: picture
            objectName: "previewImage"
            anchors.fill: parent
            anchors.margins: 20
            visible: root.shown
            source: loader.hasImage && width > 0 && height > 0 ? loader.source : ""
            sourceSize.width: Math.ceil(width * Screen.devicePixelRatio)
            sourceSize.height: Math.ceil(height * Screen.devicePixelRatio)
            fillMode: Image.PreserveAspectFit
            // Decoded already (off the main thread): drawn in the frame the picture arrives.
            asynchronous: false
            smooth: true
            mipmap: true
        }
        ThemeSpinner {
            objectName: "previewLoading"
            anchors.centerIn: parent
            width: 32
            height: 32
            color: SystemColors.secondaryLabel
            visible: loader.isLoading || (root.shown && picture.status === Image.Loading)
        }
        ClipPreviewUnavailableState {
            objectName: "previewUnavailable"
            anchors.fill: parent
            visible: !loader.isLoading && !root.shown
            symbol: "photo.badge.exclamationmark"
            title: qsTr("Image unavailable")
        }
    }

    ClipPreviewDivider {
        visible: loader.hasData
    }

    RowLayout {
        objectName: "previewImageFooter"
        visible: loader.hasData
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.topMargin: 10
        Layout.bottomMargin: 10
        spacing: 20

        ClipPreviewLabel {
            objectName: "previewDimensions"
            visible: info.dimensions !== ""
            symbol: "aspectratio"
            text: info.dimensions
        }
        ClipPreviewLabel {
            objectName: "previewSize"
            visible: info.sizeLabel !== ""
            symbol: "doc"
            text: info.sizeLabel
        }
        Item {
            Layout.fillWidth: true
            implicitHeight: 16
        }
    }
}
