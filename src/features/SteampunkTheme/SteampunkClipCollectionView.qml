import QtQuick
import Quellbox

// The Steampunk strip: the shared clip strip under the item identifier "SteampunkClipItem", one
// SteampunkClipCard per clip. Cards grow and cast shadows past their cells, so the strip cuts
// them only at its ends; scrolled there they pass under the panel's brass band and groove.
ThemeClipCollectionView {
    itemIdentifier: "SteampunkClipItem"
    clipsCards: false
    clipsCardEnds: true
    loadingMessage: qsTr("Cogwheels turning...")
    card: Component {
        SteampunkClipCard {
            objectName: "steampunkClipCard"
        }
    }
}
