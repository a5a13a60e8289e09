import QtQuick
import Quellbox

// The Fairycore strip: the shared clip strip under the item identifier "FairycoreClipItem", one
// FairycoreClipCard per clip. Cards grow and cast shadows past the strip's insets, so the strip
// does not cut them above and below.
ThemeClipCollectionView {
    itemIdentifier: "FairycoreClipItem"
    // TODO(kit): clipsCardEnds: true with cardEndInset: 1, cutting cards only at the strip's ends.
    clipsCards: false
    loadingMessage: qsTr("✦ Wandering...")
    card: Component {
        FairycoreClipCard {
            objectName: "fairycoreClipCard"
        }
    }
}
