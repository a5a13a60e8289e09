import QtQuick
import Quellbox

// A card's soft shadow ("cardShadow"), or a glow round it: a ThemeShadow filling the card,
// rounded as the card's outline. The family gives its colour, blur and offset.
//
//   clipCard     the card it belongs to (the family's ThemeClipCard)
ThemeShadow {
    required property ThemeClipCard clipCard

    objectName: "cardShadow"
    anchors.fill: parent
    radius: clipCard.outline.radius
}
