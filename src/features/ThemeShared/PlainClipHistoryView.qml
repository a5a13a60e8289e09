import QtQuick
import Quellbox

// The pop-up panel's content for now: the clip history host with one strip of plain cards
// below the space the control bar will take.
Rectangle {
    id: root

    color: WindowEffects.compositing ? Qt.rgba(0.925, 0.925, 0.925, 0.92) : "#ececec"
    radius: WindowEffects.compositing ? 14 : 0
    border.color: Qt.rgba(0, 0, 0, 0.1)
    border.width: 1

    ThemeClipHistoryHost {
        id: host
        anchors.fill: parent
        anchors.topMargin: ThemeMetrics.windowTopPadding + ThemeMetrics.controlBarHeight

        ThemeClipCollectionView {
            id: strip
            anchors.fill: parent
            itemIdentifier: "PlainClipItem"
            card: Component {
                PlainClipCard {}
            }
            onPasteRequested: uuid => host.paste(uuid)
            onCopyRequested: uuid => host.copy(uuid)
            onDeleteRequested: uuid => host.deleteClip(uuid)
            onLoadMoreRequested: host.loadMore()
        }
    }
}
