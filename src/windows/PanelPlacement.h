#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;

// Where the program's floating windows go. Pure functions of screen rectangles (Qt's
// device-independent pixels, y growing downwards), plus the lookup of the screen under the
// pointer that feeds them.
class PanelPlacement {
public:
    // The pop-up panel's inset from the screen's left, right and bottom edges.
    static constexpr int kPanelEdgeMargin = 8;

    // The pop-up panel's frame: as wide as the visible frame less the margin on each side,
    // `height` tall, its bottom edge the margin above the visible frame's bottom, or above
    // the whole screen's bottom when `alignWithScreenBottom` is set.
    static QRect panelFrame(const QRect &screenFrame, const QRect &visibleFrame, bool alignWithScreenBottom,
                            int height);

    // The top-left corner that centres a window of `size` on `visibleFrame`.
    static QPoint centredOrigin(const QRect &visibleFrame, const QSize &size);

    // The preview's top-left corner on `visibleFrame`: centred, or, where the pop-up panel at
    // `panelFrame` (empty when it is not on that screen) would cover part of it, raised to end
    // the margin above the panel's top, though never above the visible frame's top.
    static QPoint previewOrigin(const QRect &visibleFrame, const QSize &size, const QRect &panelFrame);

    // The top-left corner of a window at `frame` kept clear of the pop-up panel at `panelFrame`:
    // where the panel would cover part of it, raised to end the margin above the panel's top,
    // though never above the visible frame's top; elsewhere where it is.
    static QPoint clearOfPanel(const QRect &frame, const QRect &visibleFrame, const QRect &panelFrame);

    // The index of the first frame that contains `point` (the left and top edges belong to a
    // frame, the right and bottom ones do not); -1 when none does.
    static int screenIndexAt(const QList<QRect> &screenFrames, const QPoint &point);

    // The screen under the mouse pointer, else the primary screen, else the first screen;
    // nullptr when the system reports none.
    static QScreen *screenForCursor();
};
