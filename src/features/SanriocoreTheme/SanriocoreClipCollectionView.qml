import QtQuick
import Quellbox

// The Sanriocore strip: the shared clip strip under the item identifier "SanriocoreClipItem",
// one SanriocoreClipCard per clip. Cards grow and cast shadows past the strip's insets, so the
// strip cuts them only at its ends, 3 in from the panel's edge: clear of its rose border and,
// at the cards' height, of its rounded lower corners.
ThemeClipCollectionView {
    itemIdentifier: "SanriocoreClipItem"
    clipsCards: false
    clipsCardEnds: true
    cardEndInset: 3
    loadingMessage: qsTr("✦ Thinking...")
    card: Component {
        SanriocoreClipCard {
            objectName: "sanriocoreClipCard"
        }
    }
}
