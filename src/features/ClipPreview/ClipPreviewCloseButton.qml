import QtQuick
import QtQuick.Templates as T
import Quellbox

// The preview's close button: the "xmark.circle.fill" symbol at 18 points, drawn in two layers
// as the hierarchical rendering does, the disc at a lighter shade of the secondary colour
// and the cross in the secondary colour itself.
T.AbstractButton {
    id: button

    objectName: "closeButton"
    focusPolicy: Qt.NoFocus
    implicitWidth: 20
    implicitHeight: 20

    contentItem: Item {
        Rectangle {
            objectName: "closeDisc"
            anchors.centerIn: parent
            width: 17
            height: 17
            radius: width / 2
            antialiasing: true
            color: SystemColors.secondaryLabel
            opacity: button.pressed ? 0.55 : 0.35
        }
        SystemSymbolIcon {
            objectName: "closeSymbol"
            anchors.centerIn: parent
            symbol: "xmark.circle.fill"
            pointSize: 11
            color: SystemColors.secondaryLabel
        }
    }
}
