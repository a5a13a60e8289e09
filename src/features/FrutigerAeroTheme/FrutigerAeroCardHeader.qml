pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Quellbox

// The Frutiger Aero card's header bar, 34 high: the accent at 0.9 deepening to deep blue at
// 0.85, a white gloss over its upper half, and in a row the source icon (or a white document
// symbol when the clip has no readable one), the name in deep ink with a white shadow (white can
// not be read on the glassy blue), and the copy orb at the trailing end.
Item {
    id: header

    required property FrutigerAeroPalette colors
    required property ThemeClipCardContent content
    property color accent: colors.skyBlue

    signal copyRequested()

    implicitHeight: 34

    ThemeShape {
        objectName: "cardHeaderBand"
        anchors.fill: parent
        fillGradient: ThemeGradient {
            start: Qt.point(0.5, 0)
            end: Qt.point(0.5, 1)
            colors: [ThemeMix.withAlpha(header.accent, 0.9), ThemeMix.withAlpha(header.colors.deepBlue, 0.85)]
        }
    }

    ThemeShape {
        objectName: "cardHeaderGloss"
        anchors.fill: parent
        fillGradient: ThemeGradient {
            start: Qt.point(0.5, 0)
            end: Qt.point(0.5, 0.55)
            colors: [Qt.rgba(1, 1, 1, 0.45), Qt.rgba(1, 1, 1, 0)]
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 6

        ThemeCardSourceIcon {
            id: sourceIcon
            content: header.content
            size: 15
            shadowColor: Qt.rgba(0, 0, 0, 0.2)
            shadowRadius: 2
            shadowSamples: 5
        }

        SystemSymbolIcon {
            objectName: "cardSourceSymbol"
            visible: !sourceIcon.hasImage
            symbol: "doc.text.fill"
            color: Qt.rgba(1, 1, 1, 0.9)
            pointSize: 12
        }

        ThemeCardSourceName {
            text: header.content.sourceName
            font.family: "Inter"
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: header.colors.nameInk

            ThemeTextShadow {
                anchors.fill: parent
                z: -1
                radius: 1
                samples: 3
                verticalOffset: 1
                color: Qt.rgba(1, 1, 1, 0.5)
            }
        }

        FrutigerAeroCopyOrb {
            colors: header.colors
            accent: header.accent
            copied: header.content.copied
            onClicked: header.copyRequested()
        }
    }
}
