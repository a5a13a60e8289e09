pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Quellbox

// The preview's footer for one clip: where it came from (the application's icon, else the
// "app.dashed" symbol, and its name), the kind badge on a tinted capsule, and the clip's age
// as it was when the preview opened.
RowLayout {
    id: bar

    required property var clipRecord

    spacing: 10

    ClipPreviewContent {
        id: content
        clipRecord: bar.clipRecord
    }

    Item {
        Layout.topMargin: 12
        Layout.bottomMargin: 12
        Layout.leftMargin: 20
        implicitWidth: source.implicitWidth
        implicitHeight: source.implicitHeight

        RowLayout {
            id: source
            spacing: 6

            ThemeSourceIcon {
                id: sourceIcon
                objectName: "previewSourceIcon"
                base64: content.sourceIcon
                visible: hasImage
                Layout.preferredWidth: 16
                Layout.preferredHeight: 16
                cornerRadius: 3
            }
            SystemSymbolIcon {
                objectName: "previewSourceSymbol"
                visible: !sourceIcon.hasImage
                symbol: "app.dashed"
                pointSize: 14
                color: SystemColors.tertiaryLabel
            }
            Text {
                objectName: "previewSourceName"
                text: content.sourceName
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                Layout.maximumWidth: 300
                font.family: "Inter"
                font.pixelSize: 12
                font.weight: Font.Medium
                color: SystemColors.secondaryLabel
            }
        }
    }

    Item {
        Layout.fillWidth: true
    }

    Rectangle {
        objectName: "previewKindBadge"
        implicitWidth: badgeText.implicitWidth + 16
        implicitHeight: badgeText.implicitHeight + 6
        radius: height / 2
        antialiasing: true
        color: ThemeMix.withAlpha(SystemColors.accent, 0.12)

        Text {
            id: badgeText
            objectName: "previewKindText"
            anchors.centerIn: parent
            text: content.kindBadge
            textFormat: Text.PlainText
            font.family: "Inter"
            font.pixelSize: 11
            font.weight: Font.DemiBold
            color: SystemColors.accent
        }
    }

    Text {
        objectName: "previewAge"
        Layout.rightMargin: 20
        text: content.ageText
        textFormat: Text.PlainText
        font.family: "Inter"
        font.pixelSize: 12
        color: SystemColors.secondaryLabel
    }
}
