import QtQuick
import Quellbox

// The label of a folder pill, centred in it: the family's mark before the name (while
// `markShown`), the name on one line, elided at the pill's widest, and, from one clip on, the
// count. The family sets the fonts and colours; it may put words around the name (`nameText`)
// or the count (`countText`), or draw the count itself (`count`, a capsule around it).
// The mark and the count are components the label loads. Their bindings reach the ids of
// the file that declares them, which qmllint cannot follow into a component (nor may they be
// bound: a Loader cannot make a bound component here), so the declaring file marks them
// `qmllint disable unqualified`.
Row {
    id: labelRow

    required property ThemeFolderPill folderPill

    property Component mark
    property bool markShown: true

    property alias nameText: name.text
    property alias nameFont: name.font
    property alias nameColor: name.color

    property string countText: folderPill.look.countText
    property font countFont
    property color countColor
    // qmllint disable unqualified
    property Component count: Text {
        objectName: "folderPillCount"
        text: labelRow.countText
        textFormat: Text.PlainText
        font: labelRow.countFont
        color: labelRow.countColor
    }
    // qmllint enable unqualified

    anchors.centerIn: parent

    Loader {
        anchors.verticalCenter: parent.verticalCenter
        visible: labelRow.mark !== null && labelRow.markShown
        sourceComponent: labelRow.mark
    }

    Text {
        id: name
        objectName: "folderPillName"
        anchors.verticalCenter: parent.verticalCenter
        text: labelRow.folderPill.label
        width: Math.min(implicitWidth, labelRow.folderPill.maximumLabelWidth)
        elide: Text.ElideRight
        textFormat: Text.PlainText
    }

    Loader {
        anchors.verticalCenter: parent.verticalCenter
        visible: labelRow.folderPill.look.showsCount
        sourceComponent: labelRow.count
    }
}
