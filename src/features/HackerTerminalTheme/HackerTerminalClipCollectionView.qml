import QtQuick
import Quellbox

// The Hacker Terminal strip: the shared clip strip under the item identifier
// "HackerTerminalClipItem", one HackerTerminalClipCard per clip. Selected cards grow and glow
// past the strip's insets, so the strip cuts them only at its ends, 1 in from the panel's edges,
// inside the rim that straddles them.
ThemeClipCollectionView {
    itemIdentifier: "HackerTerminalClipItem"
    clipsCardEnds: true
    cardEndInset: 1
    loadingMessage: qsTr("Processing...")
    card: Component {
        HackerTerminalClipCard {
            objectName: "hackerTerminalClipCard"
        }
    }
}
