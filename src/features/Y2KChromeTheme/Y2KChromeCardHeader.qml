import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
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

        ThemeSourceIcon {
            id: sourceIcon
            objectName: "cardSourceIcon"
            base64: header.content.sourceIcon
            visible: hasImage
            opacity: 0.85
            Layout.preferredWidth: 13
            Layout.preferredHeight: 13
        }

        SystemSymbolIcon {
            objectName: "cardSourceSparkles"
            visible: !sourceIcon.hasImage
            symbol: "sparkles"
            color: header.accent
            pointSize: 11
        }

        Text {
            objectName: "cardSourceName"
            Layout.fillWidth: true
            text: ThemeText.upperCased(header.content.sourceName)
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font.family: "Inter"
            font.pixelSize: 10
            font.weight: Font.Bold
            font.letterSpacing: 1.5
            color: header.colors.readable(header.accent)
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
                fillColor: ThemeMix.withAlpha(header.accent, header.content.copied ? 0.25 : 0.12)
                strokeColor: ThemeMix.withAlpha(header.accent, 0.4)
                strokeWidth: 0.5
            }
            // "⬡" comes from a fallback font; Inter has no hexagon.
            contentItem: Text {
                objectName: "cardCopyMark"
                text: header.content.copied ? qsTr("✓") : qsTr("⬡")
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.family: "Inter"
                font.pixelSize: 10
                font.weight: Font.Bold
                color: header.content.copied ? header.colors.holoBlue
                                             : ThemeMix.withAlpha(header.colors.chromeSilver, 0.8)
            }

            onClicked: header.copyRequested()

            HoverHandler {
                cursorShape: Qt.PointingHandCursor
            }
        }
    }
}
