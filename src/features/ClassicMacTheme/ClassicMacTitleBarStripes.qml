import QtQuick
import Quellbox

// The Classic Mac title bar's stripes: black lines 1 point thick across the whole width at
// y = 0, 2, 4, … for every y above the frame's height, each centred on its y and so, at scale
// 1, filling whole pixel rows.
ThemePattern {
    kind: ThemePattern.Lines
    rowSpacing: 2
    lineWidth: 1
    color: "black"
}
