pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quellbox

// The Themes tab: the eighteen themes in one boxed list, each with its swatch and name, the one
// in use marked. A click on a row makes its theme the panel's at once.
SettingsPage {
    id: page

    objectName: "themeSettingsView"

    onAppeared: themeList.appeared()
    onDisappeared: themeList.disappeared()

    ThemeSettingsModel {
        // Not named like the rows' own property: inside a row that property is found first, and
        // a row given "themeModel: themeModel" is given itself.
        id: themeList
        objectName: "themeSettingsModel"
    }

    Flickable {
        id: scroller

        objectName: "themeScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: box.height + 2 * box.margin
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
            policy: ScrollBar.AlwaysOn
        }

        Rectangle {
            id: box

            readonly property int margin: 16
            readonly property int padding: 6

            objectName: "themeBox"
            x: margin
            y: margin
            width: scroller.width - 2 * margin
            height: rows.implicitHeight + 2 * padding
            radius: 10
            color: SystemColors.controlBackground
            border.width: 1
            border.color: Qt.rgba(SystemColors.secondaryLabel.r, SystemColors.secondaryLabel.g,
                                  SystemColors.secondaryLabel.b, SystemColors.secondaryLabel.a * 0.15)

            Column {
                id: rows
                x: box.padding
                y: box.padding
                width: box.width - 2 * box.padding

                Repeater {
                    model: themeList.themes

                    ThemeSettingsRow {
                        width: rows.width
                        themeModel: themeList
                    }
                }
            }
        }
    }
}
