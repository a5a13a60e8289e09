import QtQuick
import Quellbox

// The Classic Mac title bar's stripes: black lines 1 point thick across the whole width at
// y = 0, 2, 4, … for every y above the frame's height. Each lies just below its y, the top one
// too, so every stripe is one point thick at any scale.
ThemePattern {
    kind: ThemePattern.Lines
    rowSpacing: 2
    lineWidth: 1
    linesBelow: true
    color: "black"
}
