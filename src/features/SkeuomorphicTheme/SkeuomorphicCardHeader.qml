import QtQuick
import QtQuick.Layouts
import Quellbox

// The Skeuomorphic card's leather band, 32 high: leather darkening downwards under a white
// sheen over its upper half, a shade over its last 4 points, and in a row the source icon (or a
// gold document symbol when the clip has no readable one), the name in pale gold with a dark
// shadow, and the embossed "Copy" button at the trailing end, a green "✓" while the clip is
// marked copied.
Item {
    id: header

    required property ThemeClipCardContent content

    signal copyRequested()

    implicitHeight: 32

    ThemeShape {
        objectName: "cardLeather"
        anchors.fill: parent
        fillGradient: ThemeGradient {
            colors: [Qt.rgba(0.38, 0.25, 0.14, 1), Qt.rgba(0.28, 0.17, 0.08, 1)]
        }
    }

    ThemeShape {
        objectName: "cardLeatherSheen"
        anchors.fill: parent
        fillGradient: ThemeGradient {
            end: Qt.point(0.5, 0.5)
            colors: [Qt.rgba(1, 1, 1, 0.15), Qt.rgba(1, 1, 1, 0)]
        }
    }

    ThemeShape {
        objectName: "cardLeatherShade"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 4
        fillGradient: ThemeGradient {
            start: Qt.point(0.5, 1)
            end: Qt.point(0.5, 0)
            colors: [Qt.rgba(0, 0, 0, 0.25), Qt.rgba(0, 0, 0, 0)]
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
            shadowColor: Qt.rgba(0, 0, 0, 0.4)
            shadowRadius: 1
            shadowSamples: 3
            shadowVerticalOffset: 1
        }

        SystemSymbolIcon {
            objectName: "cardSourceSymbol"
            visible: !sourceIcon.hasImage
            symbol: "doc.text.fill"
            color: Qt.rgba(0.9, 0.78, 0.55, 1)
            pointSize: 11
        }

        ThemeCardSourceName {
            text: header.content.sourceName
            font.family: "Inter"
            font.pixelSize: 11
            font.weight: Font.DemiBold
            color: Qt.rgba(0.93, 0.83, 0.62, 1)

            ThemeTextShadow {
                anchors.fill: parent
                z: -1
                radius: 1
                samples: 3
                verticalOffset: 1
                color: Qt.rgba(0, 0, 0, 0.5)
            }
        }

        ThemeCardCopyButton {
            leftPadding: 7
            rightPadding: 7
            topPadding: 3
            bottomPadding: 3

            background: ThemeDropShadow {
                radius: 1
                samples: 3
                verticalOffset: 1
                color: Qt.rgba(0, 0, 0, 0.3)

                ThemeShape {
                    objectName: "cardCopyFace"
                    anchors.fill: parent
                    radius: 3
                    fillGradient: ThemeGradient {
                        colors: [Qt.rgba(0.2, 0.12, 0.06, 1), Qt.rgba(0.35, 0.22, 0.12, 1)]
                    }
                    strokeColor: Qt.rgba(0.55, 0.38, 0.2, 1)
                    strokeWidth: 1
                }
            }

            contentItem: Text {
                objectName: "cardCopyLabel"
                text: header.content.copied ? qsTr("✓") : qsTr("Copy")
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.family: "Inter"
                font.pixelSize: 10
                font.weight: Font.Bold
                color: header.content.copied ? Qt.rgba(0.3, 0.7, 0.3, 1) : Qt.rgba(0.85, 0.72, 0.5, 1)
            }

            onClicked: header.copyRequested()
        }
    }
}
