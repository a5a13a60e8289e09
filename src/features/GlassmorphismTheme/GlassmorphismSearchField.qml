import QtQuick
import Quellbox

// The Glassmorphism search capsule, shown while AppState.showSearch is true: 300 wide, glass
// like the buttons, holding the magnifying glass, the query (bound to AppState.searchQuery,
// with "Search..." behind it while empty) and the close symbol. It takes the keyboard when it
// appears; Escape or the close symbol closes it and empties the query.
Item {
    id: field

    readonly property ThemeSearchInput input: input

    function primary(opacity) {
        return Qt.rgba(SystemColors.label.r, SystemColors.label.g, SystemColors.label.b, SystemColors.label.a * opacity)
    }

    width: 300
    height: Math.max(glass.implicitHeight, input.implicitHeight, close.implicitHeight) + 16

    ThemeShadow {
        anchors.fill: parent
        radius: height / 2
        blurRadius: 5
        offsetY: 2
        color: Qt.rgba(0, 0, 0, 0.05)
    }

    ThemeShape {
        objectName: "searchCapsule"
        anchors.fill: parent
        shape: ThemeShape.Capsule
        // Dark glass in the dark scheme, where white glass left the prompt at 2.8:1.
        fillColor: ColorScheme.effectiveDark ? Qt.rgba(0, 0, 0, 0.3) : Qt.rgba(1, 1, 1, 0.2)
    }

    Row {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 6

        SystemSymbolIcon {
            id: glass
            objectName: "searchGlass"
            anchors.verticalCenter: parent.verticalCenter
            symbol: "magnifyingglass"
            color: field.primary(0.6)
            pointSize: 14
        }

        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - glass.width - close.width - 2 * parent.spacing
            height: input.implicitHeight

            Text {
                objectName: "searchPrompt"
                anchors.verticalCenter: parent.verticalCenter
                visible: input.isEmpty
                text: qsTr("Search...")
                textFormat: Text.PlainText
                font: input.font
                color: SystemColors.placeholder
            }

            ThemeSearchInput {
                id: input
                objectName: "searchInput"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                color: SystemColors.label
                selectionColor: Qt.rgba(SystemColors.blue.r, SystemColors.blue.g, SystemColors.blue.b, 0.35)
                selectedTextColor: SystemColors.label
                font.family: "Inter"
                font.pixelSize: 15
                font.weight: Font.Medium
            }
        }

        ThemeBarButton {
            id: close
            objectName: "searchClearButton"
            hint: qsTr("Close Search")
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: implicitContentWidth
            implicitHeight: implicitContentHeight
            contentItem: SystemSymbolIcon {
                symbol: "xmark.circle.fill"
                color: field.primary(0.4)
                pointSize: 14
            }
            onClicked: input.close()
        }
    }

    ThemeShape {
        objectName: "searchRim"
        anchors.fill: parent
        shape: ThemeShape.Capsule
        strokeWidth: 1
        strokeGradient: GlassmorphismRimGradient {
            from: 0.6
            to: 0.1
        }
    }
}
