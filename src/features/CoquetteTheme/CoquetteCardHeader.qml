import QtQuick
import QtQuick.Layouts
import Quellbox

// The Coquette card's header band, 32 high in cherry at 0.9, rounded with the card at the top:
// the source icon (or a mauve "✦"), the italic name and the heart copy capsule, which shows
// "✓" on a deeper capsule while the clip's copy mark lasts.
Item {
    id: header

    required property CoquettePalette colors
    required property ThemeClipCardContent content
    property color nameColor: colors.mauveText

    signal copyRequested()

    implicitHeight: 32

    // One translucent shape, so no two layers of it overlap darker anywhere.
    ThemeShape {
        objectName: "cardHeaderBand"
        anchors.fill: parent
        radius: 0
        topLeftRadius: 12
        topRightRadius: 12
        fillColor: ThemeMix.withAlpha(header.colors.cherryDark, 0.9)
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 11
        anchors.rightMargin: 11
        spacing: 7

        ThemeCardSourceIcon {
            id: sourceIcon
            content: header.content
            size: 13
            opacity: 0.85
        }

        Text {
            objectName: "cardSourceMark"
            visible: !sourceIcon.hasImage
            text: qsTr("✦")
            font.family: "Inter"
            font.pixelSize: 10
            color: header.colors.dustyMauve
        }

        ThemeCardSourceName {
            text: header.content.sourceName
            font.family: "Inter"
            font.pixelSize: 11
            font.weight: Font.DemiBold
            font.italic: true
            color: header.nameColor
        }

        ThemeCardCopyCapsule {
            copied: header.content.copied
            mark: qsTr("♡")
            markFont.family: "Inter"
            markFont.pixelSize: 12
            markFont.weight: Font.Medium
            markColor: ThemeMix.withAlpha(header.colors.dustyMauve, 0.8)
            copiedMarkColor: header.colors.blushLight
            fillColor: ThemeMix.withAlpha(header.colors.roseDeep, 0.25)
            copiedFillColor: ThemeMix.withAlpha(header.colors.roseDeep, 0.7)
            strokeColor: ThemeMix.withAlpha(header.colors.roseDeep, 0.6)
            strokeWidth: 0.5
            onClicked: header.copyRequested()
        }
    }
}
