import QtQuick
import QtQuick.Layouts
import Quellbox

// The Y2K Chrome card's header, 30 high on a wash from the accent into navy: the source icon
// (or a sparkle in the accent), the name in spaced capitals in the accent, and the "⬡" copy
// capsule, which shows a blue "✓" on a fuller accent while the clip's copy mark lasts.
Item {
    id: header

    required property Y2KChromePalette colors
    required property ThemeClipCardContent content
    required property color accent

    signal copyRequested()

    implicitHeight: 30

    ThemeShape {
        objectName: "cardHeaderWash"
        anchors.fill: parent
        fillGradient: ThemeGradient {
            start: Qt.point(0, 0.5)
            end: Qt.point(1, 0.5)
            colors: [ThemeMix.withAlpha(header.accent, 0.18), ThemeMix.withAlpha(header.colors.navyBase, 0.6)]
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 7

        ThemeCardSourceIcon {
            id: sourceIcon
            content: header.content
            size: 13
            opacity: 0.85
        }

        SystemSymbolIcon {
            objectName: "cardSourceSparkles"
            visible: !sourceIcon.hasImage
            symbol: "sparkles"
            color: header.accent
            pointSize: 11
        }

        ThemeCardSourceName {
            text: ThemeText.upperCased(header.content.sourceName)
            font.family: "Inter"
            font.pixelSize: 10
            font.weight: Font.Bold
            font.letterSpacing: 1.5
            color: header.colors.readable(header.accent)
        }

        ThemeCardCopyCapsule {
            // "⬡" comes from a fallback font; Inter has no hexagon.
            copied: header.content.copied
            mark: qsTr("⬡")
            markFont.family: "Inter"
            markFont.pixelSize: 10
            markFont.weight: Font.Bold
            markColor: ThemeMix.withAlpha(header.colors.chromeSilver, 0.8)
            copiedMarkColor: header.colors.holoBlue
            fillColor: ThemeMix.withAlpha(header.accent, 0.12)
            copiedFillColor: ThemeMix.withAlpha(header.accent, 0.25)
            strokeColor: ThemeMix.withAlpha(header.accent, 0.4)
            strokeWidth: 0.5
            onClicked: header.copyRequested()
        }
    }
}
