import QtQuick
import Quellbox

// The thin and ultra-thin materials: a translucent fill of the scheme's material colour in a
// ThemeShape (every ThemeShape property applies: shape, radius, stroke, …). The panel's
// backdrop sets `blursBehind`, which also asks the compositor to blur the desktop behind its
// shape where it offers that; the fill is the same either way.
//
//   material      ThemeMaterial.Thin | ThemeMaterial.UltraThin
//   blursBehind   ask the compositor for blur behind this shape (one per window)
ThemeShape {
    id: backdrop

    enum Kind { Thin, UltraThin }

    property int material: ThemeMaterial.Thin
    property bool blursBehind: false

    fillColor: backdrop.material === ThemeMaterial.UltraThin ? SystemColors.ultraThinMaterial : SystemColors.thinMaterial

    ThemeBlurBehind {
        objectName: "themeBlurBehind"
        active: backdrop.blursBehind
        shape: backdrop
    }
}
