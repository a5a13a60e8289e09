import QtQuick
import Quellbox

// A horizontal slice of a settings section's rounded box, for a section drawn in pieces (the
// rows of a list made as they come into view): its sides always, its rounded top edge and its
// rounded bottom edge only where asked.
Item {
    id: piece

    property bool topEdge: false
    property bool bottomEdge: false
    readonly property int radius: 8

    clip: true

    Rectangle {
        y: piece.topEdge ? 0 : -2 * piece.radius
        width: piece.width
        height: piece.height + (piece.topEdge ? 0 : 2 * piece.radius) + (piece.bottomEdge ? 0 : 2 * piece.radius)
        radius: piece.radius
        color: SystemColors.groupedBackground
        border.color: SystemColors.separator
        border.width: 1
    }
}
