import QtQuick
import QtQuick.Layouts
import Quellbox

// The Fairycore card's header, 32 high on a sage band fading out towards the trailing side,
// rounded with the card at the top: the source icon (or the clip's emoji motif, in colour), the
// name, and the "✦" copy capsule, which shows an amber "✓" while the clip's copy mark lasts.
Item {
    id: header

    required property FairycorePalette colors
    required property ThemeClipCardContent content
    required property string motif
    property color nameColor: ThemeMix.withAlpha(colors.rosewater, 0.8)

    // Where the name's letters are drawn, in the header's terms.
    readonly property rect nameBox: Qt.rect(name.x + 11, name.y + (name.height - name.paintedHeight) / 2,
                                            Math.min(name.width, name.paintedWidth), name.paintedHeight)

    signal copyRequested()

    implicitHeight: 32

    ThemeShape {
        objectName: "cardHeaderBand"
        anchors.fill: parent
        radius: 0
        topLeftRadius: 14
        topRightRadius: 14
        fillGradient: ThemeGradient {
            start: Qt.point(0, 0.5)
            end: Qt.point(1, 0.5)
            colors: [ThemeMix.withAlpha(header.colors.sage, 0.28), ThemeMix.withAlpha(header.colors.sage, 0)]
        }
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

        // An emoji, drawn in colour from the emoji font.
        Text {
            objectName: "cardMotif"
            visible: !sourceIcon.hasImage
            text: header.motif
            textFormat: Text.PlainText
            font: ThemeFonts.content("Inter", 13)
        }

        ThemeCardSourceName {
            id: name
            text: header.content.sourceName
            font.family: "Inter"
            font.pixelSize: 11
            font.weight: Font.DemiBold
            color: header.nameColor
        }

        ThemeCardCopyCapsule {
            copied: header.content.copied
            mark: qsTr("✦")
            markFont.family: "Inter"
            markFont.pixelSize: 10
            markFont.weight: Font.Bold
            markColor: ThemeMix.withAlpha(header.colors.sage, 0.9)
            copiedMarkColor: header.colors.amber
            fillColor: ThemeMix.withAlpha(header.colors.sage, 0.15)
            copiedFillColor: ThemeMix.withAlpha(header.colors.amber, 0.25)
            strokeColor: ThemeMix.withAlpha(header.colors.sage, 0.45)
            onClicked: header.copyRequested()
        }
    }
}
