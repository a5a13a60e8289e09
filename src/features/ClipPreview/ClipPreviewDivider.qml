import QtQuick
import QtQuick.Layouts
import Quellbox

// A one-pixel rule across the preview in the separator colour.
Rectangle {
    Layout.fillWidth: true
    implicitHeight: 1
    color: SystemColors.separator
}
