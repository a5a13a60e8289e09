import QtQuick
import Quellbox

// The rims of the Liquid Glass surfaces: a gradient from the top-leading to the bottom-trailing
// corner through `colors`, spread evenly.
ThemeGradient {
    start: Qt.point(0, 0)
    end: Qt.point(1, 1)
}
