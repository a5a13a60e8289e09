import QtQuick
import Quellbox

// The Linear panel: a near-black, slightly blue slab rounded by 12, a faint white highlight
// along its top edge and a white 0.06 hairline round it, over the bar and the strip; no
// shadow. Without a compositor the window cannot show rounded corners, so the slab is square.
ThemeContainer {
    id: container

    readonly property real cornerRadius: WindowEffects.compositing ? 12 : 0

    contentItem: contentArea

    ThemeShape {
        objectName: "containerBase"
        anchors.fill: parent
        radius: container.cornerRadius
        fillColor: Qt.rgba(0.08, 0.08, 0.09, 1)
    }

    // One point high: the panel's own outline, cut to its top, follows the rounded corners
    // without a mask.
    Item {
        objectName: "containerHighlight"
        anchors.left: parent.left
        anchors.right: parent.right
        height: 1
        clip: true

        ThemeShape {
            objectName: "containerHighlightShape"
            width: container.width
            height: container.height
            radius: container.cornerRadius
            fillGradient: ThemeGradient {
                start: Qt.point(0.5, 0)
                end: Qt.point(0.5, container.height > 0 ? 1 / container.height : 1)
                colors: [Qt.rgba(1, 1, 1, 0.08), Qt.rgba(1, 1, 1, 0)]
            }
        }
    }

    Item {
        id: contentArea
        objectName: "containerContent"
        anchors.fill: parent
    }

    // Centred on the outline: its outer half lies outside the panel.
    ThemeShape {
        objectName: "containerBorder"
        anchors.fill: parent
        radius: container.cornerRadius
        strokeColor: Qt.rgba(1, 1, 1, 0.06)
        strokeWidth: 1
    }
}
