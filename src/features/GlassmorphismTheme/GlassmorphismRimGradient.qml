import QtQuick
import Quellbox

// The white rim of the Glassmorphism controls: white at `from` in the top-leading corner fading
// to white at `to` in the bottom-trailing one.
ThemeGradient {
    property real from: 0.6
    property real to: 0.1

    start: Qt.point(0, 0)
    end: Qt.point(1, 1)
    colors: [Qt.rgba(1, 1, 1, from), Qt.rgba(1, 1, 1, to)]
}
