pragma ComponentBehavior: Bound
import QtQuick
import Quellbox

// Shows its children recoloured: multiplied by a colour, then their saturation and contrast
// changed (Rec. 709 luma; contrast about mid grey), clamped, their opacity kept. On OpenGL a
// shader over the children's layer; the software renderer runs no shaders, so there the layer
// is shown as it is and a pass painted last inside it recolours its pixels.
//
//   multiplyColor  each channel multiplied by this colour's (its alpha is not used); white keeps
//   saturation     0 grey … 1 unchanged … above 1 more vivid
//   contrast       1 unchanged; 0 mid grey; above 1 harder
//   active         recolours (true); off, the children draw as they are, with no layer
Item {
    id: filter

    default property alias content: body.data
    property bool active: true
    property color multiplyColor: "white"
    property real saturation: 1
    property real contrast: 1

    readonly property bool filtersInSoftware: active && ThemeRenderer.software

    Item {
        id: source
        anchors.fill: parent
        layer.enabled: filter.active && !ThemeRenderer.software
        layer.effect: ShaderEffect {
            property color multiplyColor: filter.multiplyColor
            property real saturation: filter.saturation
            property real contrast: filter.contrast

            fragmentShader: "qrc:/quellbox/shaders/ThemeColorFilter.frag.qsb"
        }

        Item {
            id: body
            anchors.fill: parent
            // The software renderer gives a layer no transparency when every piece in it is
            // opaque.
            opacity: filter.filtersInSoftware ? 0.9999 : 1
        }

        ThemeLayerColorFilter {
            anchors.fill: parent
            z: 1e9
            visible: filter.filtersInSoftware
            multiplyColor: filter.multiplyColor
            saturation: filter.saturation
            contrast: filter.contrast
        }
    }

    ThemeLayerRedraw {
        id: redraw
        layer: shown
    }

    ShaderEffectSource {
        id: shown
        anchors.fill: parent
        visible: filter.filtersInSoftware
        // Drawn at full opacity it would replace what lies behind its clear pixels.
        opacity: 0.9999
        sourceItem: filter.filtersInSoftware ? source : null
        live: redraw.live
        hideSource: filter.filtersInSoftware
        smooth: true
    }
}
