import QtQuick
import Quellbox

// A soft shadow of a rounded rectangle the size of this item: the shape blurred by about
// `blurRadius` points and moved by (offsetX, offsetY). Put it behind the shape it belongs to,
// filling the same box. The glow is drawn from a small shared texture, so the blur, offset and
// colour may follow a card's animation, on every renderer.
//
//   color        the shadow's colour and opacity
//   blurRadius   the look's shadow radius, points
//   offsetX, offsetY
//   radius       the shape's corner radius (a capsule: half its height)
//   glowName     the objectName of the drawn glow, for tests that read it
Item {
    id: shadow

    property color color: Qt.rgba(0, 0, 0, 0.33)
    property real blurRadius: 0
    property real offsetX: 0
    property real offsetY: 0
    property real radius: 0
    property string glowName: "themeShadowGlow"

    ThemeRectangularGlow {
        objectName: shadow.glowName
        readonly property real inset: Math.max(0, shadow.blurRadius) / 4
        x: shadow.offsetX + inset
        y: shadow.offsetY + inset
        width: Math.max(0, shadow.width - 2 * inset)
        height: Math.max(0, shadow.height - 2 * inset)
        glowRadius: Math.max(0, shadow.blurRadius)
        cornerRadius: Math.max(0, shadow.radius - inset) + glowRadius
        color: shadow.color
    }
}
