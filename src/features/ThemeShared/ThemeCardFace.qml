import QtQuick
import Quellbox

// A card's face: what the family draws cut to the card's outline (its radius), filling the
// card, sharp up to `layerScale`, the largest scale the card grows to (a selected card's; 1.04),
// and drawn at the screen's own pixels while the card rests at scale 1.
//
//   clipCard     the card it belongs to (the family's ThemeClipCard)
ThemeClip {
    required property ThemeClipCard clipCard

    objectName: "cardFace"
    anchors.fill: parent
    radius: clipCard.outline.radius
    layerScale: 1.04
    shownScale: clipCard.scale
}
