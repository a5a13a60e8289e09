import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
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

        ThemeSourceIcon {
            id: sourceIcon
            objectName: "cardSourceIcon"
            base64: header.content.sourceIcon
            visible: hasImage
            opacity: 0.85
            Layout.preferredWidth: 13
            Layout.preferredHeight: 13
        }

        // An emoji, drawn in colour from the emoji font.
        Text {
            objectName: "cardMotif"
            visible: !sourceIcon.hasImage
            text: header.motif
            textFormat: Text.PlainText
            font: ThemeFonts.content("Inter", 13)
        }

        Text {
            id: name
            objectName: "cardSourceName"
            Layout.fillWidth: true
            text: header.content.sourceName
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font.family: "Inter"
            font.pixelSize: 11
            font.weight: Font.DemiBold
            color: header.nameColor
        }

        T.AbstractButton {
            objectName: "cardCopyButton"
            focusPolicy: Qt.NoFocus
            implicitWidth: implicitContentWidth + leftPadding + rightPadding
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            leftPadding: 7
            rightPadding: 7
            topPadding: 3
            bottomPadding: 3

            background: ThemeShape {
                objectName: "cardCopyCapsule"
                shape: ThemeShape.Capsule
                fillColor: header.content.copied ? ThemeMix.withAlpha(header.colors.amber, 0.25)
                                                 : ThemeMix.withAlpha(header.colors.sage, 0.15)
                strokeColor: ThemeMix.withAlpha(header.colors.sage, 0.45)
                strokeWidth: 1
            }
            contentItem: Text {
                objectName: "cardCopyMark"
                text: header.content.copied ? qsTr("✓") : qsTr("✦")
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.family: "Inter"
                font.pixelSize: 10
                font.weight: Font.Bold
                color: header.content.copied ? header.colors.amber : ThemeMix.withAlpha(header.colors.sage, 0.9)
            }

            onClicked: header.copyRequested()

            HoverHandler {
                cursorShape: Qt.PointingHandCursor
            }
        }
    }
}
