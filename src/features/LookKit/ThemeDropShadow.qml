pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Quellbox

// Shows its children with a drop shadow of what they draw under them, as Qt's DropShadow draws
// it (radius, samples, offsets, colour and transparentBorder as it takes them). On OpenGL it is
// that effect on the children's layer; the software renderer runs no shaders, so there the layer
// is shown as it is, and a pass painted last inside it casts the shadow from its pixels.
//
//   active         casts the shadow (true); off, the children draw as they are, with no layer
//   shadowName     the objectName of the shadow effect (OpenGL), for tests that read it
Item {
    id: group

    default property alias content: body.data
    property bool active: true
    property real radius: Math.floor(samples / 2)
    property int samples: 9
    property color color: "black"
    property real horizontalOffset: 0
    property real verticalOffset: 0
    property bool transparentBorder: true
    property string shadowName: "themeDropShadow"

    readonly property bool castInSoftware: active && ThemeRenderer.software
    // How far the shadow may reach past the box.
    readonly property real room: transparentBorder
                                 ? Math.ceil(radius + Math.max(Math.abs(horizontalOffset), Math.abs(verticalOffset)))
                                 : 0

    Item {
        id: source
        anchors.fill: parent
        layer.enabled: group.active && !ThemeRenderer.software
        layer.effect: DropShadow {
            objectName: group.shadowName
            radius: group.radius
            samples: group.samples
            color: group.color
            horizontalOffset: group.horizontalOffset
            verticalOffset: group.verticalOffset
            transparentBorder: group.transparentBorder
        }

        Item {
            id: body
            anchors.fill: parent
            // The software renderer gives a layer no transparency when every piece in it is
            // opaque, and a shadow needs the layer's empty pixels.
            opacity: group.castInSoftware ? 0.9999 : 1
        }

        ThemeLayerShadow {
            anchors.fill: parent
            z: 1e9
            visible: group.castInSoftware
            radius: group.radius
            samples: group.samples
            color: group.color
            horizontalOffset: group.horizontalOffset
            verticalOffset: group.verticalOffset
            transparentBorder: group.transparentBorder
        }
    }

    ThemeLayerRedraw {
        id: redraw
        layer: shown
    }

    ShaderEffectSource {
        id: shown
        x: -group.room
        y: -group.room
        width: group.width + 2 * group.room
        height: group.height + 2 * group.room
        visible: group.castInSoftware
        // Drawn at full opacity it would replace what lies behind its clear pixels.
        opacity: 0.9999
        sourceItem: group.castInSoftware ? source : null
        sourceRect: Qt.rect(-group.room, -group.room, width, height)
        live: redraw.live
        hideSource: group.castInSoftware
        smooth: true
    }
}
