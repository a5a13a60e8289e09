import QtQuick
import Quellbox

// The Liquid Glass panel: three blurred ellipses (blue, pink, teal) seen through the
// ultra-thin frost under a white sheen and a faint colour wash, rounded by 28, with a
// five-colour rim, a deep soft shadow and a faint blue one. The window shows the desktop
// through it, muted by a backdrop in the scheme's ultra-thin colour at 0.8, so the ellipses
// keep their strength. Without a compositor the backdrop is opaque and the panel square, and it
// casts no shadow.
ThemeContainer {
    id: container

    readonly property bool translucent: WindowEffects.compositing
    readonly property real cornerRadius: translucent ? 28 : 0
    readonly property color frost: SystemColors.ultraThinMaterial

    contentItem: contentArea

    // Most of them fall outside the panel; under the translucent glass the rest shows through.
    ThemeShadow {
        objectName: "containerShadow"
        anchors.fill: parent
        visible: container.translucent
        radius: container.cornerRadius
        blurRadius: 40
        offsetY: 20
        color: Qt.rgba(0, 0, 0, 0.2)
    }

    ThemeShadow {
        objectName: "containerBlueShadow"
        anchors.fill: parent
        visible: container.translucent
        radius: container.cornerRadius
        blurRadius: 20
        offsetY: 5
        color: Qt.rgba(0.45, 0.55, 1.0, 0.1)
    }

    ThemeClip {
        objectName: "containerBackground"
        anchors.fill: parent
        radius: container.cornerRadius

        Rectangle {
            objectName: "containerBackdrop"
            anchors.fill: parent
            color: ThemeMix.withAlpha(container.frost, container.translucent ? 0.8 : 1)
        }

        LiquidGlassEllipses {
            objectName: "containerEllipses"
            anchors.fill: parent
        }

        ThemeMaterial {
            objectName: "containerFrost"
            anchors.fill: parent
            material: ThemeMaterial.UltraThin
            radius: container.cornerRadius
            blursBehind: container.translucent
        }

        ThemeShape {
            objectName: "containerSheen"
            anchors.fill: parent
            fillGradient: ThemeGradient {
                start: Qt.point(0.5, 0)
                end: Qt.point(0.5, 0.35)
                // Dark in the dark scheme: a white sheen there left the bar's white type at 3:1.
                readonly property real shade: ColorScheme.effectiveDark ? 0 : 1
                colors: [Qt.rgba(shade, shade, shade, 0.26), Qt.rgba(shade, shade, shade, 0.05), Qt.rgba(1, 1, 1, 0)]
            }
        }

        ThemeShape {
            objectName: "containerWash"
            anchors.fill: parent
            fillGradient: ThemeGradient {
                start: Qt.point(0, 0)
                end: Qt.point(1, 1)
                colors: [Qt.rgba(0.75, 0.88, 1.0, 0.13), Qt.rgba(1.0, 0.78, 0.92, 0.09), Qt.rgba(1, 1, 1, 0),
                    Qt.rgba(0.7, 1.0, 0.9, 0.06)]
            }
        }
    }

    Item {
        id: contentArea
        objectName: "containerContent"
        anchors.fill: parent
    }

    // Centred on the outline: its outer half lies outside the panel.
    ThemeShape {
        objectName: "containerRim"
        anchors.fill: parent
        radius: container.cornerRadius
        strokeWidth: 1
        strokeGradient: LiquidGlassRimGradient {
            colors: [Qt.rgba(1, 1, 1, 0.85), Qt.rgba(0.75, 0.85, 1.0, 0.45), Qt.rgba(1.0, 0.75, 0.9, 0.35),
                Qt.rgba(1, 1, 1, 0.1), Qt.rgba(1, 1, 1, 0.55)]
        }
    }
}
