import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quellbox

// The AI result window's content for one state of an AI action: an optional banner saying the
// clip's text was replaced, the text itself (selectable; scrolling, with a scroll bar, only
// when it is taller than its place), and "Copy", which copies the text and closes the window.
// The sheet fills the window, the banner and the button bar reaching its edges; the window
// never gets smaller than 400 × 300. A new sheet is built for every result.
Rectangle {
    id: root

    required property string content
    required property bool didReplace

    readonly property int defaultPadding: 16

    color: SystemColors.windowBackground

    ColumnLayout {
        objectName: "sheet"
        anchors.fill: parent
        spacing: 0

        Rectangle {
            objectName: "replacedBanner"
            visible: root.didReplace
            Layout.fillWidth: true
            implicitHeight: bannerRow.implicitHeight + 2 * 8
            color: ThemeMix.withAlpha(SystemColors.orange, 0.1)

            RowLayout {
                id: bannerRow
                anchors.left: parent.left
                anchors.leftMargin: root.defaultPadding
                anchors.right: parent.right
                anchors.rightMargin: root.defaultPadding
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6

                // The symbol "arrow.triangle.2.circlepath".
                Text {
                    objectName: "replacedSymbol"
                    text: "\u21BB"
                    color: SystemColors.orange
                    font.family: "Inter"
                    font.pixelSize: 10
                }
                Text {
                    objectName: "replacedText"
                    Layout.fillWidth: true
                    text: qsTr("Content has been replaced")
                    color: SystemColors.orange
                    font.family: "Inter"
                    font.pixelSize: 10
                }
            }
        }

        ScrollView {
            id: resultScroll
            objectName: "resultScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            ScrollBar.vertical.policy: resultScroll.contentHeight > resultScroll.availableHeight ? ScrollBar.AlwaysOn
                                                                                                 : ScrollBar.AlwaysOff
            ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

            TextArea {
                objectName: "resultText"
                text: root.content
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                padding: root.defaultPadding
                color: SystemColors.label
                selectionColor: SystemColors.accent
                selectedTextColor: "white"
                font: ThemeFonts.content("Inter", 13)
                background: null
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: SystemColors.separator
        }

        Rectangle {
            objectName: "buttonBar"
            Layout.fillWidth: true
            implicitHeight: copyButton.implicitHeight + 2 * root.defaultPadding
            color: SystemColors.controlBackground

            Button {
                id: copyButton
                objectName: "copyButton"
                anchors.right: parent.right
                anchors.rightMargin: root.defaultPadding
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Copy")
                focusPolicy: Qt.NoFocus
                leftPadding: 12
                rightPadding: 12
                topPadding: 4
                bottomPadding: 4
                onClicked: AIResultSheetActions.copy(root.content)

                background: Rectangle {
                    implicitHeight: 22
                    radius: 5
                    color: copyButton.down ? Qt.darker(SystemColors.accent, 1.2) : SystemColors.accent
                }
                contentItem: Text {
                    text: copyButton.text
                    color: "white"
                    font.family: "Inter"
                    font.pixelSize: 13
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }
}
