import QtQuick
import Quellbox

// The Frutiger Aero panel: a sky gradient (light to deeper blue) lit by three soft blurred
// blobs and a white sheen over its upper half, rounded by 18, with a white rim that fades
// downwards and a deep blue shadow below (mostly past the panel, where the window ends). The bar
// and the strip lie on the sky, outside its cut. Without a compositor the window cannot show
// rounded corners or a shadow, so the panel is square and casts none.
ThemeRoundedContainer {
    id: container

    compositedRadius: 18

    shadow.blurRadius: 20
    shadow.offsetY: 8
    shadow.color: Qt.rgba(0, 0.3, 0.7, 0.3)

    rim.strokeWidth: 1.5
    rim.strokeGradient: ThemeGradient {
        start: Qt.point(0.5, 0)
        end: Qt.point(0.5, 1)
        colors: [Qt.rgba(1, 1, 1, 0.8), Qt.rgba(1, 1, 1, 0.2)]
    }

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
