import QtQuick
import QtQuick.Layouts
import Quellbox

// The source application's icon in a card's header row, `size` square: shown only when the
// clip has a readable one, so that a family's own mark can take its place (`hasImage` false).
ThemeSourceIcon {
    id: icon

    required property ThemeClipCardContent content
    property real size: 14

    objectName: "cardSourceIcon"
    base64: icon.content.sourceIcon
    visible: icon.hasImage
    Layout.preferredWidth: icon.size
    Layout.preferredHeight: icon.size
}
