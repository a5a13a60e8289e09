import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A grouped settings form: its sections stacked from the top with room around them,
// scrolling when they are taller than the page, and to whatever control Tab moves to.
Flickable {
    id: form

    default property alias sections: column.data
    readonly property int margin: 20
    readonly property int sectionSpacing: 20

    contentWidth: width
    contentHeight: column.implicitHeight + 2 * margin
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    ColumnLayout {
        id: column
        x: form.margin
        y: form.margin
        width: form.width - 2 * form.margin
        spacing: form.sectionSpacing
    }

    KeepFocusInView {
        flickable: form
    }
}
