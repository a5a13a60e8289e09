import QtQuick
import Quellbox

// A line of the About tab in the footnote font, in the tertiary colour unless told otherwise.
Text {
    color: SystemColors.tertiaryLabel
    font.family: "Inter"
    font.pixelSize: 10
}
