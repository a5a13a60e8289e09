import QtQuick
import QtQuick.Templates as T
import Quellbox

// The preview's close button: the "xmark.circle.fill" symbol at 18 points in the secondary
// colour, drawn in two layers as the hierarchical rendering does: the disc at a lighter shade,
// and through its cut-out cross the cross in the full secondary colour.
T.AbstractButton {
    id: button

    objectName: "closeButton"
    focusPolicy: Qt.NoFocus
    // The box an 18-point symbol is drawn in.
    implicitWidth: 20
    implicitHeight: 20

    contentItem: Item {
        SystemSymbolIcon {
            objectName: "closeCross"
            anchors.centerIn: parent
            // The cross of the disc's cut-out, at its size.
            symbol: "xmark"
            pointSize: 11
            color: SystemColors.secondaryLabel
        }
        SystemSymbolIcon {
            objectName: "closeDisc"
            anchors.centerIn: parent
            symbol: "xmark.circle.fill"
            pointSize: 18
            color: SystemColors.secondaryLabel
            opacity: button.pressed ? 0.6 : 0.4
        }
    }
}
