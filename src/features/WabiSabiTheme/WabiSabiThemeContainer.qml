import QtQuick
import Quellbox

// The Wabi-sabi panel: warm paper under a soft diagonal wash, marked with a faint scatter of
// twelve short tilted hairlines that keep their places as fractions of the panel, rounded by 10
// with a thin earthy border and a soft shadow below. The bar and the strip lie on it, outside
// its cut. The border straddles the edge, so the window cuts its outer half; the shadow falls
// mostly outside the panel and is cut too. Without a compositor the window cannot show rounded
// corners, so the panel is square and opaque and casts no shadow.
ThemeRoundedContainer {
    id: container

    compositedRadius: 10

    shadow.blurRadius: 10
    shadow.offsetY: 4
    shadow.color: Qt.rgba(0, 0, 0, 0.12)

    rim.objectName: "containerBorder"
    rim.strokeColor: Qt.rgba(0.55, 0.45, 0.32, 0.4)
    rim.strokeWidth: 1

    Rectangle {
        objectName: "containerPaper"
        anchors.fill: parent
        color: Qt.rgba(0.96, 0.93, 0.87, 1)
    }

    ThemeShape {
        objectName: "containerWash"
        anchors.fill: parent
        fillGradient: ThemeGradient {
            start: Qt.point(0, 0)
            end: Qt.point(1, 1)
            colors: [Qt.rgba(0.94, 0.9, 0.82, 0.6), Qt.rgba(0.98, 0.96, 0.91, 0.3)]
        }
    }

    ThemePattern {
        objectName: "containerHairlines"
        anchors.fill: parent
        kind: ThemePattern.Marks
        color: Qt.rgba(0.6, 0.5, 0.35, 0.08)
        marks: WabiSabiHairlines.marks()
    }
}
