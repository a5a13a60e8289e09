import QtQuick
import Quellbox

// The Classic Mac card below its title bar: the clip's picture in grey tones, its files or its
// text (11, black, inset 8, in whole lines down to `textBottomInset` above the foot), on white,
// or on nothing while the card is selected so that the sheet behind shows.
Rectangle {
    id: body

    required property var clipRecord
    required property ThemeClipCardContent content
    required property bool isSelected
    // How far above the area's foot the text's last line ends (the badge sits there).
    property real textBottomInset: 8
    // The card's size badge, which the text's lines end above.
    property Item sizeBadge: null
    // The system gray darkened to read at 4.5:1 on the white card (the plain gray gives 3.3:1).
    readonly property color detailGray: "#74747A"

    color: body.isSelected ? "transparent" : "white"

    // Each view gets the clip only when it is of its kind, so the others load nothing.
    ThemeClipImageView {
        objectName: "cardImage"
        anchors.fill: parent
        visible: body.content.isImage
        clipRecord: body.content.isImage ? body.clipRecord : undefined
        padding: 8
        placeholder: Component {
            Text {
                objectName: "cardImagePlaceholder"
                text: qsTr("IMG")
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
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
        objectName: "cardFiles"
        anchors.fill: parent
        visible: body.content.isFile
        clipRecord: body.content.isFile ? body.clipRecord : undefined
        padding: 8
        labelColor: "black"
        secondaryLabelColor: body.detailGray
    }

    // As many lines as fit, the last one ending in an ellipsis when the text goes on.
    ThemeClipText {
        objectName: "cardText"
        x: 8
        y: 8
        width: Math.max(0, body.width - 16)
        height: Math.max(0, body.height - 8 - body.textBottomInset)
        visible: !body.content.isImage && !body.content.isFile
        text: visible ? body.content.bodyText : ""
        continues: visible && body.content.bodyTextContinues
        badge: body.sizeBadge
        color: "black"
        font: ThemeFonts.content("DejaVu Sans", 11)
    }
}
