import QtQuick
import Quellbox

// A caption under a settings row: small, in the secondary colour unless told otherwise.
Text {
    color: SystemColors.secondaryLabel
    font.family: "Inter"
    font.pixelSize: 10
    wrapMode: Text.Wrap
}
