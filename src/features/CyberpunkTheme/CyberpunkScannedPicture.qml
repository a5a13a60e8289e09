import QtQuick
import Quellbox

// A clip's picture as the Cyberpunk card shows it: under scan bands 4 high stacked from its top,
// each from clear to black at 0.25; a remainder under 4 points at the bottom stays bare.
Item {
    id: picture

    property url source

    Image {
        objectName: "cardPicture"
        anchors.fill: parent
        source: picture.source
        // Decoded already (off the main thread): drawn in the frame the picture arrives.
        asynchronous: false
        smooth: true
        mipmap: true
        // Sharp up to the selected card's size.
        sourceSize.width: Math.ceil(width * 1.05 * Screen.devicePixelRatio)
        sourceSize.height: Math.ceil(height * 1.05 * Screen.devicePixelRatio)
    }

    ThemePattern {
        objectName: "cardPictureBands"
        anchors.fill: parent
        kind: ThemePattern.Bands
        rowSpacing: 4
        color: Qt.rgba(0, 0, 0, 0)
        endColor: Qt.rgba(0, 0, 0, 0.25)
    }
}
