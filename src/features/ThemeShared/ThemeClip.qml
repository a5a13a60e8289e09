import QtQuick
import QtQuick.Window
import Qt5Compat.GraphicalEffects
import Quellbox

// Shows its children cut to a shape, antialiased (an item's own `clip` is square). The
// content is drawn into a texture at `layerScale` × the screen's pixel density, so a card that
// grows keeps sharp edges: set it to the largest scale the clip is shown at. A card that grows
// only while selected or hovered gives its scale now as `shownScale`: at rest (1) the texture
// is drawn at the screen's own pixels, since one drawn larger and shrunk back smears hairlines
// and text over two rows.
//
//   shape, radius, topLeftRadius, topRightRadius, bottomRightRadius, bottomLeftRadius,
//   chamfer, inset      the mask's outline, as ThemeShape takes them
//   points, closed      a polyline outline (shape: ThemeShape.Polyline), as ThemeShape takes
//                       it (closed here by default): stair corners, a notched tab
//   layerScale          the largest scale the clip is shown at (1)
//   shownScale          the scale the clip is shown at now (layerScale)
//
// Every frame in which anything inside moves passes through the mask, so a clip holds as little
// as it can: a container's clip holds its backdrop only, never the bar and the strip; a card
// uses one only where content that is not a ThemeShape (text, pictures, glyphs, patterns)
// reaches a rounded corner. A clip to the plain box (a square panel without a compositor) is
// the item's own square clip: no textures at all.
//
// On OpenGL the mask is a shader over two textures (the content and the shape). The software
// renderer runs no shaders: there the content's texture is shown as it is, and a pass painted
// last inside it clears what lies outside the shape.
Item {
    id: clip

    default property alias content: body.data
    property alias shape: mask.shape
    property alias radius: mask.radius
    property alias topLeftRadius: mask.topLeftRadius
    property alias topRightRadius: mask.topRightRadius
    property alias bottomRightRadius: mask.bottomRightRadius
    property alias bottomLeftRadius: mask.bottomLeftRadius
    property alias chamfer: mask.chamfer
    property alias points: mask.points
    // A mask is the area inside its outline: a polyline clip closes unless told otherwise.
    property alias closed: mask.closed
    property alias inset: mask.inset
    property real layerScale: 1
    property real shownScale: layerScale

    // The outline is the item's box: nothing to mask.
    readonly property bool square: mask.shape === ThemeShape.Rectangle && mask.radius <= 0 && mask.topLeftRadius <= 0 &&
                                   mask.topRightRadius <= 0 && mask.bottomRightRadius <= 0 &&
                                   mask.bottomLeftRadius <= 0 && mask.inset === 0
    // Grown at all, the largest scale: the texture is not drawn anew at every step of a growth.
    readonly property real textureScale: shownScale > 1.001 ? layerScale : 1
    readonly property size textureSize: Qt.size(Math.ceil(width * textureScale * Screen.devicePixelRatio),
                                                Math.ceil(height * textureScale * Screen.devicePixelRatio))
    readonly property bool cutInSoftware: !square && ThemeRenderer.software

    // What the texture holds: the content and, on the software renderer, the pass that cuts it.
    Item {
        id: cut
        anchors.fill: parent
        clip: clip.square

        Item {
            id: body
            anchors.fill: parent
            // The software renderer gives a layer no transparency when every piece in it is
            // opaque; a hair below full opacity keeps the cut corners clear.
            opacity: clip.cutInSoftware ? 0.9999 : 1
        }

        ThemeLayerMask {
            anchors.fill: parent
            z: 1e9
            visible: clip.cutInSoftware
            shape: mask
        }
    }

    ThemeShape {
        id: mask
        anchors.fill: parent
        visible: !clip.square && !clip.cutInSoftware
        fillColor: "black"
        closed: true
    }

    ShaderEffectSource {
        id: bodyTexture
        anchors.fill: parent
        visible: false
        sourceItem: clip.square ? null : cut
        // Upright where it is shown as it is; the mask's shader reads it mirrored.
        textureMirroring: clip.cutInSoftware ? ShaderEffectSource.NoMirroring : ShaderEffectSource.MirrorVertically
        live: redraw.live
        hideSource: !clip.square
        smooth: true
    }

    // The software renderer's cut content, a hair below full opacity: drawn at full opacity it
    // would replace what lies behind its cut corners instead of showing it.
    ThemeLayerView {
        anchors.fill: parent
        visible: clip.cutInSoftware
        opacity: 0.9999
        source: bodyTexture
    }

    ThemeLayerRedraw {
        id: redraw
        layer: bodyTexture
    }

    ShaderEffectSource {
        id: maskTexture
        anchors.fill: parent
        visible: false
        sourceItem: clip.square || clip.cutInSoftware ? null : mask
        hideSource: !clip.square && !clip.cutInSoftware
        smooth: true
    }

    // A texture size is whole pixels; the Binding converts the computed size.
    Binding {
        target: bodyTexture
        property: "textureSize"
        value: clip.textureSize
    }
    Binding {
        target: maskTexture
        property: "textureSize"
        value: clip.textureSize
    }

    OpacityMask {
        anchors.fill: parent
        visible: !clip.square && !clip.cutInSoftware
        source: bodyTexture
        maskSource: maskTexture
    }
}
