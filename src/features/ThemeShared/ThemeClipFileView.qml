pragma ComponentBehavior: Bound

import QtQuick
import Quellbox

// The files of a file clip (`clipRecord`) in a card, inside `padding`: the first four with
// their icon, name and size (no size when it is unknown or 0), then "+N more" for the rest;
// empty for a clip without files. The names are drawn in `labelColor`, sizes and the "+N more"
// line in `secondaryLabelColor`: those of `schemeColors`, the scheme in force, unless a family
// asks for others. A card that is dark (or light) in either scheme sets `schemeColors` to that
// scheme's, `SystemColors.inScheme(true)`. `shownHeight` is how far down from the top its lines
// reach (0 without files), for a family that keeps decoration clear of them.
Item {
    id: root

    property var clipRecord
    property real padding: 0
    property SystemColors schemeColors: SystemColors
    property color labelColor: root.schemeColors.label
    property color secondaryLabelColor: root.schemeColors.secondaryLabel

    readonly property var content: ThemeClipCardLogic.fileView(root.clipRecord)
    readonly property real shownHeight: column.implicitHeight > 0 ? root.padding + Math.min(column.height, column.implicitHeight) : 0

    Column {
        id: column
        x: root.padding
        y: root.padding
        width: Math.max(0, root.width - 2 * root.padding)
        height: Math.max(0, root.height - 2 * root.padding)
        spacing: 6
        clip: true

        Repeater {
            model: root.content.rows

            delegate: Item {
                id: fileRow
                objectName: "fileRow"
                required property var modelData
                width: column.width
                height: Math.max(24, texts.implicitHeight)

                Image {
                    id: icon
                    objectName: "fileIcon"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 24
                    height: 24
                    sourceSize.width: Math.ceil(24 * Screen.devicePixelRatio)
                    sourceSize.height: Math.ceil(24 * Screen.devicePixelRatio)
                    source: fileRow.modelData.iconSource
                }

                Column {
                    id: texts
                    anchors.left: icon.right
                    anchors.leftMargin: 8
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 1

                    Text {
                        objectName: "fileName"
                        width: parent.width
                        text: fileRow.modelData.name
                        textFormat: Text.PlainText
                        elide: Text.ElideMiddle
                        maximumLineCount: 1
                        font: ThemeFonts.content("Inter", 12, Font.Medium)
                        color: root.labelColor
                    }

                    Text {
                        objectName: "fileSize"
                        visible: fileRow.modelData.sizeText !== ""
                        text: fileRow.modelData.sizeText
                        textFormat: Text.PlainText
                        font.family: "Inter"
                        font.pixelSize: 10
                        color: root.secondaryLabelColor
                    }
                }
            }
        }

        Text {
            objectName: "moreFiles"
            visible: root.content.moreText !== ""
            text: root.content.moreText
            textFormat: Text.PlainText
            font.family: "Inter"
            font.pixelSize: 11
            color: root.secondaryLabelColor
        }
    }
}
