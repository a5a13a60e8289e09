pragma ComponentBehavior: Bound

import QtQuick
import Quellbox

// The dotted rule under the Fairycore card's header: 28 dots of 2 points, 4 apart, centred,
// each at its own opacity, so the rule seems to shimmer; 4 above and below.
Item {
    id: rule

    property color color

    implicitHeight: dots.height + 8

    Row {
        id: dots
        anchors.centerIn: parent
        leftPadding: 1
        rightPadding: 1
        spacing: 2

        Repeater {
            model: FairycoreSparkles.dotCount

            Rectangle {
                required property int index
                objectName: "ruleDot"
                width: 2
                height: 2
                radius: 1
                antialiasing: true
                color: ThemeMix.withAlpha(rule.color, FairycoreSparkles.dotOpacity(index))
            }
        }
    }
}
