import QtQuick
import Quellbox

// The Cyberpunk panel's outline: its box with every corner cut by a 45-degree chamfer of 20
// points, whatever the size.
ThemeShape {
    shape: ThemeShape.Octagon
    chamfer: 20
}
