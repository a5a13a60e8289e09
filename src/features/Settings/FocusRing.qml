import QtQuick
import Quellbox

// The keyboard's mark on a settings control: an accent ring a little clear of the item it
// surrounds (its parent, unless anchored otherwise), so it shows on any face, an accent one
// included, in both schemes.
Rectangle {
    id: ring

    // How far the ring stands off the item's edge, and the item's own corner radius.
    property real gap: 2
    property real innerRadius: 5

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -(gap + border.width)
    radius: innerRadius + gap + border.width
    color: "transparent"
    border.width: 2
    border.color: SystemColors.accent
    antialiasing: true
}
