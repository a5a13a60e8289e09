import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quellbox

// The end of the "AI Actions" section, under its cards: "Add Action", "Restore Defaults", the
// note shown when the settings grew too large to save, and where to find icon names for the
// actions' symbols; then the bottom of the section's box. With no cards it is the whole box.
// Tab leaving it forwards and Shift+Tab leaving it backwards are the tab's to route.
ColumnLayout {
    id: footer

    required property AISettingsModel settingsModel
    property bool hasCards: true
    readonly property int margin: 20

    signal leftForward
    signal leftBackward

    function firstStop(): Item {
        return addButton
    }
    function lastStop(): Item {
        return hint
    }

    spacing: 0

    SettingsBoxPiece {
        objectName: "actionsBoxEnd"
        Layout.fillWidth: true
        Layout.leftMargin: footer.margin
        Layout.rightMargin: footer.margin
        implicitHeight: rows.implicitHeight
        topEdge: !footer.hasCards
        bottomEdge: true

        ColumnLayout {
            id: rows
            width: parent.width
            spacing: 0

            // The cards' row ends 2 + 7 points under the last card.
            Item {
                Layout.preferredHeight: 9
                visible: footer.hasCards
            }

            SettingsRow {
                RowLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 4

                    SettingsButton {
                        id: addButton
                        objectName: "addActionButton"
                        text: qsTr("Add Action")
                        onClicked: footer.settingsModel.actions.addAction()
                        Keys.onBacktabPressed: footer.leftBackward()

                        contentItem: Row {
                            spacing: 4

                            SystemSymbolIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                symbol: "plus.circle"
                                pointSize: 12
                                color: SystemColors.label
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: addButton.text
                                font: addButton.font
                                color: SystemColors.label
                            }
                        }
                    }
                    Item {
                        Layout.fillWidth: true
                    }
                    AbstractButton {
                        id: restoreButton
                        objectName: "restoreDefaultsButton"
                        text: qsTr("Restore Defaults")
                        focusPolicy: Qt.TabFocus
                        Accessible.name: text
                        onClicked: footer.settingsModel.actions.restoreDefaults()

                        contentItem: Text {
                            text: restoreButton.text
                            color: SystemColors.secondaryLabel
                            font.family: "Inter"
                            font.pixelSize: 13
                        }

                        FocusRing {
                            visible: restoreButton.visualFocus
                            innerRadius: 3
                        }
                    }
                }
            }

            SettingsRow {
                objectName: "settingsTooLargeRow"
                visible: footer.settingsModel.settingsTooLarge

                SettingsCaption {
                    objectName: "settingsTooLargeNote"
                    Layout.fillWidth: true
                    text: qsTr("The settings have grown too large to be saved. Shorten or delete a prompt.")
                    color: SystemColors.red
                }
            }

            SettingsRow {
                // The link takes the keyboard too: Return or Space opens it.
                Text {
                    id: hint
                    objectName: "iconNamesHint"
                    Layout.fillWidth: true
                    text: footer.settingsModel.iconNamesHint
                    textFormat: Text.StyledText
                    wrapMode: Text.Wrap
                    color: SystemColors.secondaryLabel
                    linkColor: SystemColors.accent
                    font.family: "Inter"
                    font.pixelSize: 10
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Link
                    Accessible.name: footer.settingsModel.iconNamesUrl
                    onLinkActivated: link => Qt.openUrlExternally(link)
                    Keys.onTabPressed: footer.leftForward()
                    Keys.onReturnPressed: Qt.openUrlExternally(footer.settingsModel.iconNamesUrl)
                    Keys.onEnterPressed: Qt.openUrlExternally(footer.settingsModel.iconNamesUrl)
                    Keys.onSpacePressed: Qt.openUrlExternally(footer.settingsModel.iconNamesUrl)

                    HoverHandler {
                        cursorShape: hint.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
                    }

                    FocusRing {
                        visible: hint.activeFocus
                        innerRadius: 3
                    }
                }
            }
        }
    }

    Item {
        Layout.preferredHeight: footer.margin
    }
}
