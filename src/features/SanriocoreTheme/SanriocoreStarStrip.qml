pragma ComponentBehavior: Bound

import QtQuick
import Quellbox

// The thin band under the Sanriocore card's header: five small bold rose "✦" 4 apart, centred,
// 3 above and below, on petal pink at 0.25.
Rectangle {
    id: strip

    required property SanriocorePalette colors

    implicitHeight: stars.implicitHeight + 6
    color: ThemeMix.withAlpha(colors.petalPink, 0.25)

    Row {
        id: stars
        anchors.centerIn: parent
        spacing: 4

        Repeater {
            model: 5

            Text {
                objectName: "cardStar"
                text: qsTr("✦")
                font.family: "Inter"
                font.pixelSize: 6
                font.weight: Font.Bold
                color: ThemeMix.withAlpha(strip.colors.roseAccent, 0.5)
            }
        }
    }
}
