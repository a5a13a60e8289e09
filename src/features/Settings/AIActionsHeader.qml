import QtQuick
import QtQuick.Layouts
import Quellbox

// The top of the AI tab's list: "Provider Settings", then the title of "AI Actions" and the top
// of its box, which holds the cards under it. Tab leaving it forwards and Shift+Tab leaving it
// backwards are the tab's to route.
Item {
    id: header

    required property AISettingsModel settingsModel
    property bool hasCards: true
    property int margin: 20

    signal leftForward
    signal leftBackward

    function firstStop(): Item {
        return provider.firstStop()
    }
    function lastStop(): Item {
        return provider.lastStop()
    }

    implicitHeight: column.implicitHeight + margin

    ColumnLayout {
        id: column
        x: header.margin
        y: header.margin
        width: header.width - 2 * header.margin
        spacing: 20

        AIProviderSection {
            id: provider
            settingsModel: header.settingsModel
            onLeftForward: header.leftForward()
            onLeftBackward: header.leftBackward()
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6

            Text {
                objectName: "sectionTitle"
                Layout.leftMargin: 4
                text: qsTr("AI Actions")
                color: SystemColors.label
                font.family: "Inter"
                font.pixelSize: 13
                font.weight: Font.Bold
            }

            // The cards' row starts 7 + 2 points under the box's top edge.
            SettingsBoxPiece {
                objectName: "actionsBoxTop"
                Layout.fillWidth: true
                implicitHeight: 9
                visible: header.hasCards
                topEdge: true
            }
        }
    }
}
