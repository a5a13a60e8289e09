import QtQuick
import Quellbox

// The Frutiger Aero panel: a sky gradient (light to deeper blue) lit by three soft blurred
// blobs and a white sheen over its upper half, rounded by 18, with a white rim that fades
// downwards and a deep blue shadow below (mostly past the panel, where the window ends). The bar
// and the strip lie on the sky, outside its cut. Without a compositor the window cannot show
// rounded corners or a shadow, so the panel is square and casts none.
ThemeContainer {
    id: container

    readonly property bool translucent: WindowEffects.compositing
    readonly property real cornerRadius: translucent ? 18 : 0

    contentItem: contentArea

    ThemeShadow {
        objectName: "containerShadow"
        anchors.fill: parent
        visible: container.translucent
        radius: container.cornerRadius
        blurRadius: 20
        offsetY: 8
        color: Qt.rgba(0, 0.3, 0.7, 0.3)
    }

    ThemeClip {
        objectName: "containerBackground"
        anchors.fill: parent
        radius: container.cornerRadius

        ThemeShape {
            objectName: "containerSky"
            anchors.fill: parent
            fillGradient: ThemeGradient {
                start: Qt.point(0.5, 0)
                end: Qt.point(0.5, 1)
                colors: [Qt.rgba(0.53, 0.81, 0.98, 1), Qt.rgba(0.2, 0.6, 0.9, 1)]
            }
        }

        FrutigerAeroBlobs {
            objectName: "containerBlobs"
            anchors.fill: parent
        }

        ThemeShape {
            objectName: "containerSheen"
            anchors.fill: parent
            fillGradient: ThemeGradient {
                start: Qt.point(0.5, 0)
                end: Qt.point(0.5, 0.45)
                colors: [Qt.rgba(1, 1, 1, 0.55), Qt.rgba(1, 1, 1, 0)]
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
        strokeWidth: 1.5
        strokeGradient: ThemeGradient {
            start: Qt.point(0.5, 0)
            end: Qt.point(0.5, 1)
            colors: [Qt.rgba(1, 1, 1, 0.8), Qt.rgba(1, 1, 1, 0.2)]
        }
    }
}
