import QtQuick
import Quellbox

// The Glassmorphism panel: three large blurred blobs (violet, teal, pink) seen through the
// ultra-thin frost under a faint white sheen, rounded by 24, with a white gradient rim and a
// deep soft shadow. The window shows the desktop through it, muted by a backdrop in the
// scheme's ultra-thin colour at 0.8, so the blobs keep their strength. Without a compositor
// the backdrop is opaque and the panel square, and it casts no shadow.
ThemeRoundedContainer {
    id: container

    readonly property color frost: SystemColors.ultraThinMaterial

    compositedRadius: 24

    // Most of it falls outside the panel; under the translucent glass the rest shows through.
    shadow.blurRadius: 30
    shadow.offsetY: 15
    shadow.color: Qt.rgba(0, 0, 0, 0.2)

    rim.strokeWidth: 1
    rim.strokeGradient: ThemeGradient {
        start: Qt.point(0, 0)
        end: Qt.point(1, 1)
        colors: [Qt.rgba(1, 1, 1, 0.5), Qt.rgba(1, 1, 1, 0.05), Qt.rgba(1, 1, 1, 0.2)]
    }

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
