import QtQuick
import QtQuick.Controls
import Quellbox

// One of the About tab's links: a small capsule with its title, tinted with the accent colour
// while the pointer is over it. A click, or Space while it holds the keyboard (it takes it with
// Tab and shows the ring), reports `clicked`; the view opens the page.
AbstractButton {
    id: button

    required property string title
    required property string url
    readonly property bool isHovered: hovered
    // How the tint comes and goes.
    readonly property int hoverDuration: 150
    readonly property var hoverCurve: ThemeAnimation.easeInOut

    objectName: "aboutLink_" + title
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    leftPadding: 14
    rightPadding: 14
    topPadding: 7
    bottomPadding: 7
    text: title
    font.family: "Inter"
    font.pixelSize: 10
    Accessible.role: Accessible.Link
    Accessible.name: title

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    FocusRing {
        visible: button.visualFocus
        innerRadius: height / 2 - gap - border.width
    }

    contentItem: Text {
        objectName: "linkCaption"
        text: button.title
        font: button.font
        color: button.isHovered ? SystemColors.accent : SystemColors.secondaryLabel
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter

        Behavior on color {
            ColorAnimation {
                objectName: "linkCaptionAnimation"
                duration: button.hoverDuration
                easing.type: Easing.BezierSpline
                easing.bezierCurve: button.hoverCurve
            }
        }
    }

    background: Rectangle {
        objectName: "linkCapsule"
        radius: height / 2
        color: button.isHovered ? ThemeMix.withAlpha(SystemColors.accent, 0.12)
                                : ThemeMix.withAlpha(SystemColors.secondaryLabel, SystemColors.secondaryLabel.a * 0.08)

        Behavior on color {
            ColorAnimation {
                objectName: "linkCapsuleAnimation"
                duration: button.hoverDuration
                easing.type: Easing.BezierSpline
                easing.bezierCurve: button.hoverCurve
            }
        }
    }
}
