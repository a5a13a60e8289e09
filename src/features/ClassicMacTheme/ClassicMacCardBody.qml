import QtQuick
import Quellbox

// The Classic Mac card below its title bar: the clip's picture in grey tones, its files or its
// text (11, black, inset 8, in whole lines down to `textBottomInset` above the foot), on white,
// or on nothing while the card is selected so that the sheet behind shows.
ThemeCardBody {
    id: body

    required property bool isSelected
    // How far above the area's foot the text's last line ends (the badge sits there).
    property real textBottomInset: 8
    // The card's size badge, which the text's lines end above.
    property Item sizeBadge: null
    // The system gray darkened to read at 4.5:1 on the white card (the plain gray gives 3.3:1).
    readonly property color detailGray: "#74747A"
    // The ground: white, or nothing while the card is selected, so that the sheet behind shows.
    readonly property color color: body.isSelected ? "transparent" : "white"

    imageView: clipImage
    fileView: clipFiles
    textView: clipText

    Rectangle {
        anchors.fill: parent
        color: body.color
    }

    ThemeClipImageView {
        id: clipImage
        objectName: "cardImage"
        anchors.fill: parent
        padding: 8
        placeholder: Component {
            ThemeCardImagePlaceholder {
                text: qsTr("IMG")
                color: "black"
                font.family: "DejaVu Sans"
                font.pixelSize: 24
            }
        }
        // Monochrome: no colour left, the contrast raised by half.
        imageStyle: Component {
            ThemeClipPicture {
                objectName: "cardPicture"
                saturation: 0
                contrast: 1.5
            }
        }
    }

    // The card is white in either scheme: the files in black, their details in a deep gray.
    ThemeClipFileView {
        id: clipFiles
        objectName: "cardFiles"
        anchors.fill: parent
        padding: 8
        labelColor: "black"
        secondaryLabelColor: body.detailGray
    }

    // As many lines as fit, the last one ending in an ellipsis when the text goes on.
    ThemeClipText {
        id: clipText
        objectName: "cardText"
        x: 8
        y: 8
        width: Math.max(0, body.width - 16)
        height: Math.max(0, body.height - 8 - body.textBottomInset)
        badge: body.sizeBadge
        color: "black"
        font: ThemeFonts.content("DejaVu Sans", 11)
    }
}
