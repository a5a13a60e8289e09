import QtQuick
import QtQuick.Layouts
import Quellbox

// The lace rule under the Coquette card's header: " 𝒌 " in the middle between two rose
// hairlines that fade out towards the card's sides.
Item {
    id: lace

    required property CoquettePalette colors
    readonly property color rose: ThemeMix.withAlpha(colors.roseDeep, 0.7)
    readonly property color roseClear: ThemeMix.withAlpha(colors.roseDeep, 0)

    implicitHeight: row.implicitHeight + 6

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 6
        anchors.rightMargin: 6
        anchors.topMargin: 3
        anchors.bottomMargin: 3
        spacing: 0

        ThemeShape {
            objectName: "laceLeftRule"
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            fillGradient: ThemeGradient {
                start: Qt.point(0, 0.5)
                end: Qt.point(1, 0.5)
                colors: [lace.roseClear, lace.rose, lace.rose]
                positions: [0, 0.5, 1]
            }
        }

        // A mathematical letter, from the one font here that draws it in this style.
        Text {
            objectName: "laceGlyph"
            text: qsTr(" 𝒌 ")
            font.family: "Noto Sans Math"
            font.pixelSize: 11
            color: ThemeMix.withAlpha(lace.colors.dustyMauve, 0.8)
        }

        ThemeShape {
            objectName: "laceRightRule"
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            fillGradient: ThemeGradient {
                start: Qt.point(0, 0.5)
                end: Qt.point(1, 0.5)
                colors: [lace.rose, lace.rose, lace.roseClear]
                positions: [0, 0.5, 1]
            }
        }
    }
}
