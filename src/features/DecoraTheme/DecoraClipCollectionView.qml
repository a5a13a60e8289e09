import QtQuick
import Quellbox

// The Decora strip: the shared clip strip under the item identifier "DecoraClipItem", one
// DecoraClipCard per clip. Cards grow and cast their neon shadows past the strip's insets, so
// the strip does not cut them.
ThemeClipCollectionView {
    itemIdentifier: "DecoraClipItem"
    // TODO(kit): clipsCardEnds: true
    clipsCards: false
    loadingMessage: qsTr("★ Loading...")
    card: Component {
        DecoraClipCard {
            objectName: "decoraClipCard"
        }
    }
}
