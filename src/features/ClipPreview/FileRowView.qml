import QtQuick
import QtQuick.Layouts
import Quellbox

// One file of a file clip in the preview: its icon, name and path, and on the right its
// recorded size and, for a file that is gone, "Missing"; a missing file is dimmed.
Rectangle {
    id: row

    // { name, path, sizeText, exists, iconSource }
    required property var info

    objectName: "fileRow"
    implicitHeight: content.implicitHeight + 16
    radius: 8
    antialiasing: true
    color: ThemeMix.withAlpha(SystemColors.label, 0.04)

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 12

        Image {
            objectName: "fileRowIcon"
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            sourceSize.width: Math.ceil(36 * Screen.devicePixelRatio)
            sourceSize.height: Math.ceil(36 * Screen.devicePixelRatio)
            source: row.info.iconSource
            opacity: row.info.exists ? 1.0 : 0.45
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3

            Text {
                objectName: "fileRowName"
                Layout.fillWidth: true
                text: row.info.name
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font: ThemeFonts.content("Inter", 13, Font.Medium)
                color: row.info.exists ? SystemColors.label : SystemColors.secondaryLabel
            }
            Text {
                objectName: "fileRowPath"
                Layout.fillWidth: true
                text: row.info.path
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideMiddle
                font: ThemeFonts.content("Inter", 11)
                color: SystemColors.tertiaryLabel
            }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignVCenter | Qt.AlignRight
            spacing: 3

            Text {
                objectName: "fileRowSize"
                Layout.alignment: Qt.AlignRight
                visible: row.info.sizeText !== ""
                text: row.info.sizeText
                textFormat: Text.PlainText
                font.family: "Inter"
                font.pixelSize: 12
                color: SystemColors.secondaryLabel
            }
            Text {
                objectName: "fileRowMissing"
                Layout.alignment: Qt.AlignRight
                visible: !row.info.exists
                text: qsTr("Missing")
                font.family: "Inter"
                font.pixelSize: 11
                font.weight: Font.Medium
                color: ThemeMix.withAlpha(SystemColors.red, 0.8)
            }
        }
    }
}
