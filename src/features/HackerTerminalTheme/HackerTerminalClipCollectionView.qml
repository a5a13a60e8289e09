import QtQuick
import Quellbox

// The Hacker Terminal strip: the shared clip strip under the item identifier
// "HackerTerminalClipItem", one HackerTerminalClipCard per clip. Selected cards grow and glow
// past the strip's insets, so the strip does not cut them.
ThemeClipCollectionView {
    itemIdentifier: "HackerTerminalClipItem"
    // TODO(kit): clipsCardEnds: true, cutting cards at the strip's ends only
    clipsCards: false
    loadingMessage: qsTr("Processing...")
    card: Component {
        HackerTerminalClipCard {
            objectName: "hackerTerminalClipCard"
        }
    }
}
