import QtQuick
import Quellbox

// Has a layer of the kit's (a ShaderEffectSource on the software renderer) drawn anew when
// ThemeRenderer.redrawLayers() is called: the software renderer can keep showing a layer's old
// pixels when parts that were hidden inside it show, such as a card's picture that arrives
// after the card first drew. The layer is held still for one frame and then drawn live again,
// which has it drawn anew whole. Bind the layer's `live` to `live`.
QtObject {
    id: redraw

    required property Item layer
    property bool held: false
    readonly property bool live: !held

    onHeldChanged: ThemeRenderer.countHeldLayer(held)
    Component.onDestruction: {
        if (held)
            ThemeRenderer.countHeldLayer(false)
    }

    readonly property Connections calls: Connections {
        target: ThemeRenderer.software ? ThemeRenderer : null

        // Only while frames come: a hidden window draws its layers whole when it shows.
        function onLayerGenerationChanged() {
            if (ThemeRenderer.drawsFrames(redraw.layer))
                redraw.held = true
        }
    }

    readonly property Connections frames: Connections {
        target: redraw.held ? ThemeRenderer.windowOf(redraw.layer) : null

        function onFrameSwapped() {
            redraw.held = false
        }
        // A window that hides draws no frame to let go in, and draws its layers whole when it
        // shows again.
        function onVisibleChanged() {
            redraw.held = false
        }
    }
}
