import QtQuick
import Quellbox

// A family's container drawn as one rounded panel, in the order every such panel draws:
//
//   shadow      a ThemeShadow ("containerShadow") of the panel's shape; the family gives its
//               colour, blur and offset. Shown only with a compositor, where the window can show
//               what falls past the panel; `shadow.visible: false` for none
//   background  the panel's ground, a ThemeClip ("containerBackground") cut to the panel's
//               shape: the family's children go into it
//   content     the container's contentItem ("containerContent"), outside the cut, so a moving
//               card or pill does not send the panel through its mask
//   rim         a ThemeShape ("containerRim") on the panel's outline, over the content; the
//               family gives its stroke (centred on the outline, its outer half lies outside
//               the panel)
//   foreground  more over the content and the rim (a second line, rivets), in the panel's box
//
// compositedRadius is the panel's corner radius; without a compositor the window cannot show
// rounded corners, so the panel is square (cornerRadius 0).
ThemeContainer {
    id: container

    property real compositedRadius: 0
    readonly property bool translucent: WindowEffects.compositing
    readonly property real cornerRadius: translucent ? compositedRadius : 0

    default property alias backgroundData: panelBackground.content
    property alias shadow: panelShadow
    property alias background: panelBackground
    property alias rim: panelRim
    property alias foreground: panelForeground.data

    contentItem: panelContent

    ThemeShadow {
        id: panelShadow
        objectName: "containerShadow"
        anchors.fill: parent
        visible: container.translucent
        radius: container.cornerRadius
    }

    ThemeClip {
        id: panelBackground
        objectName: "containerBackground"
        anchors.fill: parent
        radius: container.cornerRadius
    }

    Item {
        id: panelContent
        objectName: "containerContent"
        anchors.fill: parent
    }

    ThemeShape {
        id: panelRim
        objectName: "containerRim"
        anchors.fill: parent
        radius: container.cornerRadius
    }

    Item {
        id: panelForeground
        anchors.fill: parent
    }
}
