import QtQuick
import Quellbox

// The Skeuomorphic strip: the shared clip strip under the item identifier
// "SkeuomorphicClipItem", one SkeuomorphicClipCard per clip. Cards grow and cast shadows past
// the strip's insets, so the strip cuts them only at its ends, 1 in from the panel's edges,
// inside the dark outline that straddles them.
ThemeClipCollectionView {
    itemIdentifier: "SkeuomorphicClipItem"
    clipsCards: false
    clipsCardEnds: true
    cardEndInset: 1
    loadingMessage: qsTr("Thinking...")
    card: Component {
        SkeuomorphicClipCard {
            objectName: "skeuomorphicClipCard"
        }
    }
}
