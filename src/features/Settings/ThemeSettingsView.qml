pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quellbox

// The Themes tab: the eighteen themes in one boxed list, each with its swatch and name, the one
// in use marked. A click on a row makes its theme the panel's at once. The list is one stop of
// the keyboard: Tab reaches it (the ring shows around it), and the Up and Down arrows choose
// the theme above or below the marked one, which scrolls into view.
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
            policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        // Scrolls as little as brings the marked row into view.
        function reveal(row: Item) {
            if (!row)
                return
            const place = row.mapToItem(scroller.contentItem, 0, 0, row.width, row.height)
            let y = scroller.contentY
            if (place.y - box.margin < y)
                y = place.y - box.margin
            else if (place.y + place.height + box.margin > y + scroller.height)
                y = place.y + place.height + box.margin - scroller.height
            scroller.contentY = Math.max(0, Math.min(scroller.contentHeight - scroller.height, y))
        }

        Rectangle {
            id: box

            readonly property int margin: 16
            readonly property int padding: 6

            // The row of the theme marked as in use, if any.
            readonly property Item markedRow: {
                for (let i = 0; i < themeRows.count; ++i) {
                    const row = themeRows.itemAt(i) as ThemeSettingsRow
                    if (row && row.isSelected)
                        return row
                }
                return null
            }

            objectName: "themeBox"
            activeFocusOnTab: true
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Themes")
            x: margin
            y: margin
            width: scroller.width - 2 * margin
            height: rows.implicitHeight + 2 * padding
            radius: 10
            color: SystemColors.controlBackground
            border.width: 1
            border.color: ThemeMix.withAlpha(SystemColors.secondaryLabel, SystemColors.secondaryLabel.a * 0.15)

            Keys.onUpPressed: themeList.selectAdjacentTheme(-1)
            Keys.onDownPressed: themeList.selectAdjacentTheme(1)
            onActiveFocusChanged: {
                if (activeFocus)
                    scroller.reveal(markedRow)
            }
            onMarkedRowChanged: {
                if (activeFocus)
                    scroller.reveal(markedRow)
            }

            FocusRing {
                visible: box.activeFocus
                innerRadius: box.radius
            }

            Column {
                id: rows
                x: box.padding
                y: box.padding
                width: box.width - 2 * box.padding

                Repeater {
                    id: themeRows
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
