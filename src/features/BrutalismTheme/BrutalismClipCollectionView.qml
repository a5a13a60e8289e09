import QtQuick
import Quellbox

// The Brutalism strip: the shared clip strip under the item identifier "BrutalismClipItem", one
// BrutalismClipCard per clip. The cards' hard shadows fall into the strip's bottom inset, so the
// strip does not cut them.
ThemeClipCollectionView {
    itemIdentifier: "BrutalismClipItem"
    clipsCards: false
    loadingMessage: qsTr("PROCESSING")
    card: Component {
        BrutalismClipCard {
            objectName: "brutalismClipCard"
        }
    }
}
