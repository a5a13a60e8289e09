import QtQuick
import Quellbox

// The root of every family's container, the panel's background: exactly as high as the theme's
// metrics add up to (ThemeMetrics.contentHeight), as wide as the panel. The family draws its
// background, shape, border and shadow as children.
//
//   contentItem  where the view lays the control bar and the history, as high as the metrics
//                add up to less `chromeHeight`; the container itself unless the family names an
//                item of its own (one between its background and an outline drawn over the
//                content, say, or one below a title bar of the family's)
//   chromeHeight how much of that height the family's own chrome above the content takes (a
//                title bar inside the panel's height; 0): the content item is that much shorter,
//                and the strip's cards with it, so the strip still ends the metrics' bottom
//                inset above the container's foot
Item {
    id: container

    property Item contentItem: container
    property real chromeHeight: 0

    implicitHeight: ThemeMetrics.contentHeight
    height: ThemeMetrics.contentHeight
}
