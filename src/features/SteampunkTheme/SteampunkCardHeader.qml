import QtQuick
import QtQuick.Layouts
import Quellbox

// The Steampunk card's brass header band, 36 high: a gradient from light brass at its top to
// dark brass at its foot, where a black line at 0.5 runs across it. In it, 10 in from either
// side, the source application's icon (only when the clip has a readable one: nothing takes its
// place otherwise), its name in bold serif, and the round brass copy button at the trailing end,
// whose clipboard glyph turns into a green checkmark while the clip is marked copied.
Item {
    id: header

    required property ThemeClipCardContent content
    // The card's corner radius, which the band's top corners follow.
    property real radius: 6

    readonly property SteampunkPalette colors: SteampunkPalette {}

    signal copyRequested()

    ThemeShape {
        objectName: "cardHeaderBand"
        anchors.fill: parent
        topLeftRadius: header.radius
        topRightRadius: header.radius
        bottomLeftRadius: 0
        bottomRightRadius: 0
        fillGradient: ThemeGradient {
            start: Qt.point(0, 0)
            end: Qt.point(0, 1)
            colors: [header.colors.brassLight, header.colors.brassDark]
        }
    }

    Rectangle {
        objectName: "cardHeaderFoot"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Qt.rgba(0, 0, 0, 0.5)
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 8

        ThemeCardSourceIcon {
            content: header.content
        }

        ThemeCardSourceName {
            text: header.content.sourceName
            font.family: "Noto Serif"
            font.pixelSize: 14
            font.weight: Font.Bold
            color: Qt.rgba(0, 0, 0, 0.8)
        }

        ThemeCardCopyButton {
            padding: 4

            background: Item {
                ThemeShadow {
                    objectName: "cardCopyShadow"
                    anchors.fill: parent
                    radius: width / 2
                    blurRadius: 1
                    offsetY: 1
                    color: Qt.rgba(0, 0, 0, 0.4)
                }

                ThemeShape {
                    objectName: "cardCopyDisc"
                    anchors.fill: parent
                    shape: ThemeShape.Ellipse
                    fillGradient: ThemeGradient {
                        start: Qt.point(0, 0)
                        end: Qt.point(1, 1)
                        colors: [header.colors.brassLight, header.colors.brassDark]
                    }
                }
            }
            contentItem: SystemSymbolIcon {
                objectName: "cardCopySymbol"
                symbol: header.content.copied ? "checkmark.circle.fill" : "doc.on.clipboard.fill"
                color: header.content.copied ? header.colors.copiedGreen : header.colors.ink
                pointSize: 12
            }

            onClicked: header.copyRequested()
        }
    }
}
