import QtQuick
import Quellbox

// A card's stand-in for a picture still being read: a spinner in `color`, centred in the space
// the picture will take.
Item {
    property alias color: spinner.color

    ThemeSpinner {
        id: spinner
        objectName: "cardImageSpinner"
        anchors.centerIn: parent
    }
}
