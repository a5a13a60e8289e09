import QtQuick
import Quellbox

// The panel's content for the strip's tests: the clip history with one strip of plain cards
// below the space the control bar takes.
Rectangle {
    color: WindowEffects.compositing ? Qt.rgba(0.925, 0.925, 0.925, 0.92) : "#ececec"
    radius: WindowEffects.compositing ? 14 : 0
    border.color: Qt.rgba(0, 0, 0, 0.1)
    border.width: 1

    ThemeClipHistoryView {
        anchors.fill: parent
        anchors.topMargin: ThemeMetrics.windowTopPadding + ThemeMetrics.controlBarHeight

        ThemeClipCollectionView {
            itemIdentifier: "PlainClipItem"
            card: Component {
                PlainClipCard {}
            }
        }
    }
}
