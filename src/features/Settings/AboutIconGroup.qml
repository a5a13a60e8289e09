import QtQuick
import Quellbox

// The About tab's icon: the program's icon with its coloured shadow, on a glow of the accent
// colour that swings between resting and bright for as long as `animates` is true.
Item {
    id: group

    property bool animates: false
    property string iconSource
    // 0 the resting glow … 1 the bright one.
    property real glowPulse: 0

    implicitWidth: 140
    implicitHeight: 140

    SequentialAnimation {
        id: glowAnimation

        objectName: "glowAnimation"
        running: true
        paused: !group.animates
        loops: Animation.Infinite

        NumberAnimation {
            objectName: "glowBrighten"
            target: group
            property: "glowPulse"
            from: 0
            to: 1
            duration: 2600
            easing.type: Easing.BezierSpline
            easing.bezierCurve: ThemeAnimation.easeInOut
        }
        NumberAnimation {
            objectName: "glowDim"
            target: group
            property: "glowPulse"
            from: 1
            to: 0
            duration: 2600
            easing.type: Easing.BezierSpline
            easing.bezierCurve: ThemeAnimation.easeInOut
        }
    }

    ThemeBlurredDisc {
        objectName: "aboutGlow"
        anchors.centerIn: parent
        width: 140
        height: 140
        color: ThemeMix.withAlpha(SystemColors.accent, 0.14 + 0.14 * group.glowPulse)
        blurRadius: 22 + 10 * group.glowPulse
        Accessible.ignored: true
    }

    Item {
        objectName: "aboutIcon"
        anchors.centerIn: parent
        width: 96
        height: 96
        Accessible.role: Accessible.Graphic
        Accessible.name: qsTr("Quellbox app icon")

        ThemeShadow {
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.18)
            blurRadius: 6
            offsetY: 3
            radius: 22
        }
        ThemeShadow {
            anchors.fill: parent
            color: ThemeMix.withAlpha(SystemColors.accent, 0.3)
            blurRadius: 18
            offsetY: 8
            radius: 22
        }
        ThemeClip {
            anchors.fill: parent
            radius: 22

            Image {
                objectName: "aboutIconImage"
                anchors.fill: parent
                source: group.iconSource
                sourceSize.width: 192
                sourceSize.height: 192
                fillMode: Image.Stretch
                smooth: true
            }
        }
    }
}
