import QtQuick
import QtQuick.Layouts
import Quellbox

// The Sanriocore card's header, 34 high: a rose-to-pink tint rounded with the card at the top,
// holding the source icon (or a rose star), the plum name cut with an ellipsis, and the heart
// copy capsule, which shows a white "✓" on solid rose while the clip's copy mark lasts.
Item {
    id: header

    required property SanriocorePalette colors
    required property ThemeClipCardContent content
    // From the trailing edge to the copy button: more than the row's own 12 where the card
    // keeps something of its own in that corner.
    property real trailingInset: 12

    signal copyRequested()

    implicitHeight: 34

    ThemeShape {
        objectName: "cardHeaderTint"
        anchors.fill: parent
        radius: 0
        topLeftRadius: 18
        topRightRadius: 18
        fillGradient: ThemeGradient {
            start: Qt.point(0, 0.5)
            end: Qt.point(1, 0.5)
            colors: [ThemeMix.withAlpha(header.colors.roseAccent, 0.3), ThemeMix.withAlpha(header.colors.petalPink, 0.2)]
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: header.trailingInset
        spacing: 7

        ThemeCardSourceIcon {
            id: sourceIcon
            content: header.content
            size: 15
        }

        SystemSymbolIcon {
            objectName: "cardSourceStar"
            visible: !sourceIcon.hasImage
            symbol: "star.fill"
            pointSize: 10
            color: header.colors.roseAccent
        }

        ThemeCardSourceName {
            text: header.content.sourceName
            font.family: "Inter"
            font.pixelSize: 11
            font.weight: Font.Bold
            color: header.colors.cardPlum
        }

        ThemeCardCopyCapsule {
            copied: header.content.copied
            horizontalPadding: 8
            mark: qsTr("♡")
            markFont.family: "Inter"
            markFont.pixelSize: 11
            markFont.weight: Font.Bold
            markColor: header.colors.roseAccent
            copiedMarkColor: "white"
            fillColor: ThemeMix.withAlpha(header.colors.roseAccent, 0.18)
            copiedFillColor: header.colors.roseAccent
            strokeColor: ThemeMix.withAlpha(header.colors.roseAccent, 0.6)
            onClicked: header.copyRequested()
        }
    }
}
