import QtQuick
import Quellbox

// An application's icon in a 16 × 16 frame, or the symbol "app" in `tint` when its desktop
// entry names none that can be drawn.
Item {
    id: frame

    property string source
    property color tint: SystemColors.secondaryLabel
    readonly property bool showsIcon: icon.hasIcon

    implicitWidth: 16
    implicitHeight: 16

    ApplicationIcon {
        id: icon
        objectName: "applicationIcon"
        anchors.fill: parent
        visible: hasIcon
        source: frame.source
    }

    SystemSymbolIcon {
        objectName: "applicationSymbol"
        anchors.fill: parent
        visible: !icon.hasIcon
        symbol: "app"
        pointSize: 14
        color: frame.tint
    }
}
