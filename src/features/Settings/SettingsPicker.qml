pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quellbox

// A pop-up button over a list of choices, showing the row `selectedIndex` names (nothing for
// -1). Choosing a row reports `chosen`, also for the row already shown; `selectedIndex` stays
// the only source of what is shown. It is never narrower than its longest choice, so no
// choice is cut, whatever width its row asks for.
ComboBox {
    id: picker

    property int selectedIndex: -1

    signal chosen(int index)

    currentIndex: selectedIndex
    implicitHeight: 22
    // The widest choice, as a text of the picker's font draws it.
    readonly property real widestChoiceWidth: {
        let widest = 0
        for (let i = 0; i < choiceWidths.count; ++i)
            widest = Math.max(widest, (choiceWidths.itemAt(i) as Text)?.implicitWidth ?? 0)
        return Math.ceil(widest)
    }

    // The shown choice's margins: before it, and between it and the chevrons.
    readonly property int textMargin: 8

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            leftPadding + rightPadding + 2 * textMargin + indicator.width + widestChoiceWidth)
    Layout.minimumWidth: implicitWidth
    font.family: "Inter"
    font.pixelSize: 13

    onActivated: index => {
        chosen(index)
        currentIndex = Qt.binding(() => picker.selectedIndex)
    }

    background: Rectangle {
        implicitWidth: 120
        radius: 5
        color: SystemColors.control
        border.color: SystemColors.separator
        border.width: 1

        FocusRing {
            visible: picker.visualFocus
            innerRadius: parent.radius
        }
    }

    Item {
        visible: false

        Repeater {
            id: choiceWidths
            model: picker.model

            Text {
                required property string modelData
                text: modelData
                font: picker.font
            }
        }
    }

    contentItem: Text {
        leftPadding: picker.textMargin
        rightPadding: picker.indicator.width + picker.textMargin
        text: picker.displayText
        font: picker.font
        color: SystemColors.label
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    indicator: Rectangle {
        x: picker.width - width - 3
        y: (picker.height - height) / 2
        width: 16
        height: 16
        radius: 4
        color: SystemColors.accent

        PickerChevrons {
            anchors.centerIn: parent
        }
    }

    delegate: ItemDelegate {
        id: choice

        required property int index
        required property string modelData

        width: ListView.view ? ListView.view.width : implicitWidth
        implicitHeight: 22
        leftPadding: 20
        highlighted: picker.highlightedIndex === index
        text: modelData

        contentItem: Text {
            text: choice.text
            font: picker.font
            color: choice.highlighted ? "white" : SystemColors.label
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }

        background: Rectangle {
            radius: 4
            color: choice.highlighted ? SystemColors.accent : "transparent"

            Text {
                x: 5
                anchors.verticalCenter: parent.verticalCenter
                visible: choice.index === picker.currentIndex
                text: "\u2713"
                font: picker.font
                color: choice.highlighted ? "white" : SystemColors.label
            }
        }
    }

    popup: Popup {
        y: picker.height + 2
        width: Math.max(picker.width, 120, picker.widestChoiceWidth + 20 + 8 + leftPadding + rightPadding)
        implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
        padding: 4

        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: picker.popup.visible ? picker.delegateModel : null
            currentIndex: picker.highlightedIndex
        }

        background: Rectangle {
            radius: 6
            color: SystemColors.windowBackground
            border.color: SystemColors.separator
        }
    }
}
