import QtQuick
import Quellbox

// The Linear strip: the shared clip strip under the item identifier "LinearClipItem", one
// LinearClipCard per clip. Cards lift and cast shadows and a glow past their cells, so the strip
// does not cut them.
ThemeClipCollectionView {
    itemIdentifier: "LinearClipItem"
    // TODO(kit): clipsCardEnds: true (cut only at the strip's ends).
    clipsCards: false
    loadingMessage: qsTr("Waiting for AI...")
    card: Component {
        LinearClipCard {
            objectName: "linearClipCard"
        }
    }
}
