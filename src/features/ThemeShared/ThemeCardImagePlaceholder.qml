import QtQuick

// A card's stand-in for a picture that is not there (yet): a plain text centred in the space
// the picture would take. The family sets the text, its font and colour.
Text {
    objectName: "cardImagePlaceholder"
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
