import QtQuick

// Recolours what it draws: `source` multiplied by a colour, then its saturation and contrast
// changed (Rec. 709 luma; contrast about mid grey), clamped, its alpha kept. Most often a
// layer effect:  layer.enabled: true; layer.effect: ThemeColorFilter { multiplyColor: tint }
//
//   source         the item (or ShaderEffectSource) drawn
//   multiplyColor  each channel multiplied by this colour's (its alpha is not used); white keeps
//   saturation     0 grey … 1 unchanged … above 1 more vivid
//   contrast       1 unchanged; 0 mid grey; above 1 harder
ShaderEffect {
    property var source
    property color multiplyColor: "white"
    property real saturation: 1
    property real contrast: 1

    fragmentShader: "qrc:/quellbox/shaders/ThemeColorFilter.frag.qsb"
}
