import QtQuick
import Quellbox

// The root of every family's container, the panel's background: exactly as high as the theme's
// metrics add up to (ThemeMetrics.contentHeight), as wide as the panel. The family draws its
// background, shape, border and shadow as children.
//
//   contentItem  where the view lays the control bar and the history, as high as the metrics
//                add up to; the container itself unless the family names an item of its own (one
//                between its background and an outline drawn over the content, say, or one below
//                a title bar of the family's, whose foot then falls past the container's)
Item {
    id: container

    property Item contentItem: container

    implicitHeight: ThemeMetrics.contentHeight
    height: ThemeMetrics.contentHeight
}
