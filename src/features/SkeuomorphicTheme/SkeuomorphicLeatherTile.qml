import QtQuick
import Quellbox

// A leather tile of the Skeuomorphic bar: a gold-stamped symbol centred on 30 × 26 points of
// leather darkening downwards, rounded by 4, under a dark rim straddling its edge, over a small
// soft shadow 2 below. Plain and never focusable, so the keyboard stays with the strip or the
// search field.
ThemeBarButton {
    id: tile

    property string symbol
    property real pointSize: 14

    readonly property color leatherDark: Qt.rgba(0.28, 0.17, 0.08, 1)
    readonly property color leatherMid: Qt.rgba(0.42, 0.27, 0.14, 1)
    readonly property color stampGold: Qt.rgba(0.85, 0.68, 0.3, 1)

    implicitWidth: 30
    implicitHeight: 26

    background: Item {
        ThemeShadow {
            anchors.fill: parent
            radius: 4
            blurRadius: 2
            offsetY: 2
            color: Qt.rgba(0, 0, 0, 0.3)
        }

        ThemeShape {
            objectName: "tileFace"
            anchors.fill: parent
            radius: 4
            fillGradient: ThemeGradient {
                colors: [tile.leatherMid, tile.leatherDark]
            }
            strokeColor: tile.leatherDark
            strokeWidth: 1
        }
    }

    contentItem: SystemSymbolIcon {
        objectName: "tileSymbol"
        symbol: tile.symbol
        color: tile.stampGold
        pointSize: tile.pointSize
    }
}
