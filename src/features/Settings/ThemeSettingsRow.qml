import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quellbox

// One theme of the Themes tab: its swatch and name, and for the theme in use a checkmark and a
// tinted plate, which come and go with a short spring. The whole row takes the click.
AbstractButton {
    id: row

    required property ThemeSettingsModel themeModel
    required property var modelData

    readonly property string themeId: modelData.id
    readonly property bool isSelected: themeId === themeModel.selectedTheme
    // 0 unselected … 1 selected, following isSelected with the spring.
    property real selection: isSelected ? 1 : 0

    objectName: "themeRow_" + themeId
    leftPadding: 10
    rightPadding: 10
    topPadding: 9
    bottomPadding: 9
    focusPolicy: Qt.NoFocus
    Accessible.name: modelData.name
    Accessible.checkable: true
    Accessible.checked: isSelected

    onClicked: themeModel.selectTheme(themeId)

    Behavior on selection {
        NumberAnimation {
            objectName: "themeSelectionAnimation"
            duration: ThemeAnimation.springDuration(0.2, 1.0)
            easing.type: Easing.BezierSpline
            easing.bezierCurve: ThemeAnimation.springCurve(0.2, 1.0)
        }
    }

    contentItem: RowLayout {
        spacing: 10

        ThemeShape {
            objectName: "themeSwatch"
            implicitWidth: 36
            implicitHeight: 20
            radius: 5
            strokeColor: ThemeMix.withAlpha(SystemColors.label, SystemColors.label.a * 0.08)
            strokeWidth: 0.5
            fillGradient: ThemeGradient {
                start: Qt.point(0, 0.5)
                end: Qt.point(1, 0.5)
                colors: ThemeMetrics.swatchColorsFor(row.themeId)
            }
        }

        Text {
            objectName: "themeName"
            text: row.modelData.name
            textFormat: Text.PlainText
            color: ThemeMix.color(SystemColors.secondaryLabel, SystemColors.label, row.selection)
            font.family: "Inter"
            font.pixelSize: 13
            font.weight: row.isSelected ? Font.DemiBold : Font.Normal
        }

        Item {
            Layout.fillWidth: true
        }

        SystemSymbolIcon {
            objectName: "themeCheckmark"
            symbol: "checkmark"
            pointSize: 11
            color: SystemColors.accent
            visible: row.selection > 0
            opacity: row.selection
        }
    }

    background: Rectangle {
        objectName: "themeHighlight"
        radius: 7
        color: ThemeMix.withAlpha(SystemColors.accent, SystemColors.accent.a * (0.1 * row.selection))
    }
}
