import QtQuick
import QtQuick.Templates as T

// The copy button of a card's header. Only the pointer takes it, with the pointing hand over it
// (it is no Tab stop: the strip keeps the keys), and it is as large as its content and padding
// unless the family sets a size. The family gives it its look (`background`, `contentItem`)
// and says what a click does:
//
//     ThemeCardCopyButton {
//         padding: 4
//         contentItem: SystemSymbolIcon { symbol: header.content.copied ? "checkmark" : "doc.on.doc" }
//         onClicked: header.copyRequested()
//     }
//
//   pointerOver   read only: whether the pointer is over it, for a look that lights up under it
T.AbstractButton {
    id: button

    readonly property bool pointerOver: hover.hovered

    objectName: "cardCopyButton"
    focusPolicy: Qt.NoFocus
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
}
