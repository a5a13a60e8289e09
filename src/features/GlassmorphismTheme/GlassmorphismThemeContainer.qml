import QtQuick
import Quellbox

// The Glassmorphism panel: three large blurred blobs (violet, teal, pink) seen through the
// ultra-thin frost under a faint white sheen, rounded by 24, with a white gradient rim and a
// deep soft shadow. The window shows the desktop through it, muted by a backdrop in the
// scheme's ultra-thin colour at 0.8, so the blobs keep their strength. Without a compositor
// the backdrop is opaque and the panel square, and it casts no shadow.
ThemeContainer {
    id: container

    readonly property bool translucent: WindowEffects.compositing
    readonly property real cornerRadius: translucent ? 24 : 0
    readonly property color frost: SystemColors.ultraThinMaterial

    contentItem: contentArea

    // Most of it falls outside the panel; under the translucent glass the rest shows through.
    ThemeShadow {
        objectName: "containerShadow"
        anchors.fill: parent
        visible: container.translucent
        radius: container.cornerRadius
        blurRadius: 30
        offsetY: 15
        color: Qt.rgba(0, 0, 0, 0.2)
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

        GlassmorphismBlobs {
            objectName: "containerBlobs"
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
                start: Qt.point(0, 0)
                end: Qt.point(1, 1)
                colors: [Qt.rgba(1, 1, 1, 0.15), Qt.rgba(1, 1, 1, 0)]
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
        strokeGradient: ThemeGradient {
            start: Qt.point(0, 0)
            end: Qt.point(1, 1)
            colors: [Qt.rgba(1, 1, 1, 0.5), Qt.rgba(1, 1, 1, 0.05), Qt.rgba(1, 1, 1, 0.2)]
        }
    }
}
