import QtQuick
import Quellbox

// The base of a family's card body, the part of the card where the clip itself shows. The
// family declares and draws one view for each kind of clip, where it likes in its own tree,
// and names them here: `imageView` (a ThemeClipImageView), `fileView` (a ThemeClipFileView)
// and `textView` (a ThemeClipText). Which of them shows the clip is decided here only: the
// view of the clip's kind is visible and is the only one given the clip (the image and file
// views its record, the text view its body text), so the others stay hidden and load
// nothing. A clip that is neither an image nor files shows as text.
//
//     ThemeCardBody {
//         id: body
//         imageView: clipImage
//         fileView: clipFiles
//         textView: clipText
//
//         ThemeClipImageView { id: clipImage; anchors.fill: parent; padding: 12 }
//         ThemeClipFileView { id: clipFiles; anchors.fill: parent; padding: 12 }
//         ThemeClipText { id: clipText; anchors.fill: parent; badge: sizeBadge }
//         Text { id: sizeBadge; text: body.content.badgeText }
//     }
//
//   clipRecord, content   the card's clip and its shown texts, set by the card
//   showsImage, showsFiles, showsText   read only: which view shows the clip
Item {
    id: body

    required property var clipRecord
    required property ThemeClipCardContent content

    property ThemeClipImageView imageView
    property ThemeClipFileView fileView
    property ThemeClipText textView

    readonly property bool showsImage: content.isImage
    readonly property bool showsFiles: content.isFile
    readonly property bool showsText: !showsImage && !showsFiles

    Binding {
        target: body.imageView
        property: "visible"
        value: body.showsImage
    }
    Binding {
        target: body.imageView
        property: "clipRecord"
        value: body.showsImage ? body.clipRecord : undefined
    }

    Binding {
        target: body.fileView
        property: "visible"
        value: body.showsFiles
    }
    Binding {
        target: body.fileView
        property: "clipRecord"
        value: body.showsFiles ? body.clipRecord : undefined
    }

    Binding {
        target: body.textView
        property: "visible"
        value: body.showsText
    }
    Binding {
        target: body.textView
        property: "text"
        value: body.showsText ? body.content.bodyText : ""
    }
    Binding {
        target: body.textView
        property: "continues"
        value: body.showsText && body.content.bodyTextContinues
    }
}
