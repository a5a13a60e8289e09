import QtQuick
import QtQuick.Layouts
import Quellbox

// The preview window's content for one clip: the header with its close button, the clip's body
// drawn by the renderer its kind calls for, filling all the height between the two dividers,
// and the metadata bar; on the regular material (a translucent fill, rounded with the window).
// Without a compositor the fill is opaque and square, as the window itself is.
Rectangle {
    id: root

    required property var clipRecord

    signal closeRequested()
    // A drag on the background began: the window follows the pointer until the release.
    signal moveStarted()

    readonly property bool translucent: WindowEffects.compositing
    readonly property color material: SystemColors.windowBackground

    color: translucent ? ThemeMix.withAlpha(material, 0.92) : material
    radius: translucent ? 14 : 0
    clip: true

    ClipPreviewContent {
        id: content
        clipRecord: root.clipRecord
    }

    // The window moves when dragged by its background.
    DragHandler {
        target: null
        onActiveChanged: if (active) root.moveStarted()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            objectName: "previewHeader"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 14
            Layout.bottomMargin: 10

            Text {
                objectName: "previewTitle"
                text: qsTr("Preview")
                font.family: "Inter"
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: SystemColors.secondaryLabel
            }
            Item {
                Layout.fillWidth: true
            }
            ClipPreviewCloseButton {
                onClicked: root.closeRequested()
            }
        }

        ClipPreviewDivider {}

        Loader {
            id: renderer
            objectName: "previewRenderer"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Component.onCompleted: setSource(content.rendererSource, { clipRecord: root.clipRecord })
        }

        ClipPreviewDivider {}

        ClipPreviewMetadataBar {
            Layout.fillWidth: true
            clipRecord: root.clipRecord
        }
    }
}
