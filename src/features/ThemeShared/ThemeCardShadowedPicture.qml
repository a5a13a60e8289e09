import QtQuick
import Quellbox

// A card's picture with rounded corners (`radius`) over a soft shadow of the same shape:
// `shadowColor`, blurred by `shadowBlur` and lowered by `shadowOffset`. Made as an image
// view's `imageStyle`, which sets `source`.
Item {
    id: picture

    property url source
    property real radius: 0
    property color shadowColor
    property real shadowBlur: 4
    property real shadowOffset: 0

    ThemeShadow {
        anchors.fill: parent
        radius: picture.radius
        blurRadius: picture.shadowBlur
        offsetY: picture.shadowOffset
        color: picture.shadowColor
    }

    ThemeClipPicture {
        objectName: "cardPicture"
        anchors.fill: parent
        source: picture.source
        radius: picture.radius
    }
}
