import QtQuick
import Quellbox

// A card header's copy button drawn as a capsule around a mark: `mark` in `markColor` on
// `fillColor`, and while the clip is marked `copied` a "✓" in `copiedMarkColor` on
// `copiedFillColor`; the capsule's edge is `strokeColor`, `strokeWidth` wide. The family sets
// the mark's font (`markFont`) and says what a click does.
ThemeCardCopyButton {
    id: capsule

    required property bool copied
    property string mark
    property font markFont
    property color markColor
    property color copiedMarkColor
    property color fillColor
    property color copiedFillColor
    property color strokeColor
    property real strokeWidth: 1

    horizontalPadding: 7
    verticalPadding: 3

    background: ThemeShape {
        objectName: "cardCopyCapsule"
        shape: ThemeShape.Capsule
        fillColor: capsule.copied ? capsule.copiedFillColor : capsule.fillColor
        strokeColor: capsule.strokeColor
        strokeWidth: capsule.strokeWidth
    }
    contentItem: Text {
        objectName: "cardCopyMark"
        text: capsule.copied ? qsTr("✓") : capsule.mark
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font: capsule.markFont
        color: capsule.copied ? capsule.copiedMarkColor : capsule.markColor
    }
}
