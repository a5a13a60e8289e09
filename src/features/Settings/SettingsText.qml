import QtQuick
import Quellbox

// The text of a settings row: the body font in the label colour, or the secondary colour.
Text {
    property bool secondary: false

    color: secondary ? SystemColors.secondaryLabel : SystemColors.label
    font.family: "Inter"
    font.pixelSize: 13
}
