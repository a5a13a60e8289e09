import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quellbox

// The one-line header of an AI action's card: the chevron, the action's symbol (orange when
// its answer replaces the clip), its title, a "Disabled" badge, the replace marker, and the
// trash. The whole header takes clicks; the trash takes its own. Both take the keyboard with
// Tab: Space or Return on the header expands or collapses the card, on the trash deletes it.
// Shift+Tab before the header, and Tab after the trash of a collapsed card, leave the card.
Item {
    id: header

    property string title
    property string icon
    property bool isEnabled: true
    property bool replaceContent: false
    property bool isExpanded: false
    readonly property alias deleteButton: deleteButton

    signal toggled
    signal deleteRequested
    signal leftForward
    signal leftBackward

    objectName: "actionHeader"
    implicitHeight: row.implicitHeight + 16
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: header.title

    Keys.onSpacePressed: header.toggled()
    Keys.onReturnPressed: header.toggled()
    Keys.onEnterPressed: header.toggled()
    Keys.onBacktabPressed: header.leftBackward()

    FocusRing {
        visible: header.activeFocus
        gap: -2
        innerRadius: 10
    }

    MouseArea {
        anchors.fill: parent
        onClicked: header.toggled()
    }

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        SystemSymbolIcon {
            objectName: "actionChevron"
            Layout.preferredWidth: 12
            symbol: "chevron.right"
            pointSize: 11
            color: SystemColors.secondaryLabel
            rotation: header.isExpanded ? 90 : 0

            Behavior on rotation {
                NumberAnimation {
                    duration: 200
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: ThemeAnimation.easeInOut
                }
            }
        }
        SystemSymbolIcon {
            objectName: "actionSymbol"
            Layout.preferredWidth: 20
            symbol: header.icon
            pointSize: 14
            color: header.replaceContent ? SystemColors.orange : SystemColors.accent
        }
        Text {
            objectName: "actionTitle"
            Layout.minimumWidth: 0
            text: header.title
            color: SystemColors.label
            font.family: "Inter"
            font.pixelSize: 13
            font.weight: Font.Medium
            elide: Text.ElideRight
        }
        Rectangle {
            objectName: "disabledBadge"
            visible: !header.isEnabled
            implicitWidth: badgeText.implicitWidth + 12
            implicitHeight: badgeText.implicitHeight + 4
            radius: height / 2
            color: ThemeMix.withAlpha(SystemColors.secondaryLabel, 0.15 * SystemColors.secondaryLabel.a)

            Text {
                id: badgeText
                anchors.centerIn: parent
                text: qsTr("Disabled")
                color: SystemColors.secondaryLabel
                font.family: "Inter"
                font.pixelSize: 10
            }
        }
        SystemSymbolIcon {
            objectName: "replaceMarker"
            visible: header.replaceContent
            symbol: "arrow.triangle.2.circlepath"
            pointSize: 10
            color: SystemColors.orange
        }
        Item {
            Layout.fillWidth: true
        }
        AbstractButton {
            id: deleteButton

            objectName: "deleteActionButton"
            implicitWidth: 16
            implicitHeight: 16
            focusPolicy: Qt.TabFocus
            Accessible.name: qsTr("Delete")
            onClicked: header.deleteRequested()
            Keys.onTabPressed: event => {
                event.accepted = !header.isExpanded
                if (event.accepted)
                    header.leftForward()
            }

            contentItem: SystemSymbolIcon {
                symbol: "trash"
                pointSize: 10
                color: ThemeMix.withAlpha(SystemColors.red, 0.7)
            }

            FocusRing {
                visible: deleteButton.visualFocus
                innerRadius: 4
            }
        }
    }
}
