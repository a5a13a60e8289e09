import QtQuick
import Quellbox

// The Liquid Glass search capsule, shown while AppState.showSearch is true: 290 wide, of the
// ultra-thin material under white at 0.12 with a gradient rim, holding the magnifying glass,
// the query (bound to AppState.searchQuery, with "Search..." behind it while empty) and the
// close symbol. It takes the keyboard when it appears; Escape or the close symbol closes it
// and empties the query.
Item {
    id: field

    readonly property ThemeSearchInput input: input

    function primary(opacity) {
        return Qt.rgba(SystemColors.label.r, SystemColors.label.g, SystemColors.label.b, SystemColors.label.a * opacity)
    }

    width: 290
    height: Math.max(glass.implicitHeight, input.implicitHeight, close.implicitHeight) + 14

    ThemeMaterial {
        anchors.fill: parent
        material: ThemeMaterial.UltraThin
        shape: ThemeShape.Capsule
    }

    ThemeShape {
        objectName: "searchCapsule"
        anchors.fill: parent
        shape: ThemeShape.Capsule
        // Dark glass in the dark scheme, where white glass left the prompt at 3:1.
        fillColor: ColorScheme.effectiveDark ? Qt.rgba(0, 0, 0, 0.12) : Qt.rgba(1, 1, 1, 0.12)
        strokeWidth: 1
        strokeGradient: LiquidGlassRimGradient {
            colors: [Qt.rgba(1, 1, 1, 0.7), Qt.rgba(0.7, 0.85, 1.0, 0.3), Qt.rgba(1, 1, 1, 0.08)]
        }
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
            pointSize: 13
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
                font.pixelSize: 14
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
                pointSize: 13
            }
            onClicked: input.close()
        }
    }
}
