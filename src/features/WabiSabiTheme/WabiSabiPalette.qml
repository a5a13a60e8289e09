import QtQuick
import Quellbox

// The Wabi-sabi inks and papers, sRGB and opaque, and its serif type: a look gives each colour
// its opacity through ThemeMix.withAlpha() and each serif text its font through serif(). The card's warm
// paper is a shade lighter than the bar's.
QtObject {
    readonly property color inkDark: Qt.rgba(0.13, 0.1, 0.06, 1)
    // Also the ink of the small words (pill names, badges, the copy label): the light ink, or
    // one a shade deeper, drawn as thin as their light serif is never reads at 4.5:1.
    readonly property color inkMid: Qt.rgba(0.32, 0.26, 0.18, 1)
    readonly property color inkLight: Qt.rgba(0.55, 0.46, 0.33, 1)
    readonly property color rustAccent: Qt.rgba(0.62, 0.28, 0.18, 1)
    readonly property color cardPaperWarm: Qt.rgba(0.97, 0.94, 0.88, 1)
    readonly property color paperDeep: Qt.rgba(0.91, 0.87, 0.79, 1)
    readonly property color barPaperWarm: Qt.rgba(0.96, 0.93, 0.87, 1)

    // The serif design, its Japanese characters (写, 字, 全て) in their Japanese forms.
    function serif(pixelSize: real, weight: int): font {
        return ThemeFonts.withFallbacks("Noto Serif", ["Noto Serif CJK JP"], pixelSize, weight)
    }
}
