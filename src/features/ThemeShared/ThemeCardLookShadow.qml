import QtQuick
import Quellbox

// A card's shadow that follows the card's looks: the family's CardLook holds shadowOpacity (of
// `tone`), shadowRadius (the blur) and shadowY (the offset down), mixed as the card's state
// changes; a spring's overshoot never takes the opacity or the blur below 0.
//
//   clipCard     the card it belongs to (the family's ThemeClipCard)
//   tone         the shadow's colour, at the looks' opacity (black)
ThemeCardShadow {
    id: shadow

    property color tone: "black"

    color: ThemeMix.withAlpha(tone, Math.max(0, shadow.clipCard.look("shadowOpacity")))
    blurRadius: Math.max(0, shadow.clipCard.look("shadowRadius"))
    offsetY: shadow.clipCard.look("shadowY")
}
