pragma ComponentBehavior: Bound

import QtQuick
import Quellbox

// The four blurred pastel circles of the Sanriocore panel, laid out from this item's size
// W × H: each a disc of its diameter with the top left of its frame at its offset, blurred by
// its σ, later ones over earlier ones: rose glowing in the top-left corner, lilac in the
// top-right, mint in the bottom-right, pink in the bottom-left. Each paints only what the panel
// shows of it.
Item {
    id: circles

    readonly property SanriocorePalette colors: SanriocorePalette {}
    readonly property var discs: [
        { color: ThemeMix.withAlpha(colors.roseAccent, 0.55), side: 260, blur: 70, x: -60, y: -60 },
        { color: ThemeMix.withAlpha(colors.lilac, 0.6), side: 200, blur: 60, x: width - 80, y: -40 },
        { color: ThemeMix.withAlpha(colors.mintCream, 0.7), side: 180, blur: 55, x: width - 60, y: height - 80 },
        { color: ThemeMix.withAlpha(colors.petalPink, 0.8), side: 140, blur: 45, x: -30, y: height - 70 }
    ]

    Repeater {
        model: 4

        ThemeBlurredDisc {
            required property int index
            readonly property var disc: circles.discs[index]

            objectName: "circle" + (index + 1)
            x: disc.x
            y: disc.y
            width: disc.side
            height: disc.side
            color: disc.color
            blurRadius: disc.blur
            cropToParent: true
        }
    }
}
