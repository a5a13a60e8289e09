import QtQuick
import Quellbox

// The Y2K Chrome strip: the shared clip strip under the item identifier "Y2KChromeClipItem", one
// Y2KChromeClipCard per clip. Cards grow and cast their accent shadows past their cells, so the
// strip cuts them only at its ends, a point in from the panel's edges, inside its outline.
ThemeClipCollectionView {
    itemIdentifier: "Y2KChromeClipItem"
    clipsCards: false
    clipsCardEnds: true
    cardEndInset: 1
    loadingMessage: qsTr("✦ Processing...")
    card: Component {
        Y2KChromeClipCard {
            objectName: "y2kChromeClipCard"
        }
    }
}
