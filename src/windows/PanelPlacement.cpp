/*
 * Derives window rectangles from screen rectangles with integer arithmetic, plus one lookup of the
 * screen under the pointer. previewOrigin() centres a window, then hands that frame to
 * clearOfPanel(), which moves only its y.
 */
#include "windows/PanelPlacement.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

QRect PanelPlacement::panelFrame(const QRect &screenFrame, const QRect &visibleFrame, bool alignWithScreenBottom,
                                 int height)
{
    // Example: a visible frame at y 0 that is 1040 tall, with a height of 300, gives a bottom edge
    // of 1040 and a top of 1040 − 8 − 300 = 732.
    const int bottomEdge =
        alignWithScreenBottom ? screenFrame.y() + screenFrame.height() : visibleFrame.y() + visibleFrame.height();
    return QRect(visibleFrame.x() + kPanelEdgeMargin, bottomEdge - kPanelEdgeMargin - height,
                 visibleFrame.width() - 2 * kPanelEdgeMargin, height);
}

QPoint PanelPlacement::centredOrigin(const QRect &visibleFrame, const QSize &size)
{
    // Integer division rounds towards zero; a window larger than the frame gets a negative offset
    // and overhangs on both sides.
    return QPoint(visibleFrame.x() + (visibleFrame.width() - size.width()) / 2,
                  visibleFrame.y() + (visibleFrame.height() - size.height()) / 2);
}

QPoint PanelPlacement::previewOrigin(const QRect &visibleFrame, const QSize &size, const QRect &panelFrame)
{
    return clearOfPanel(QRect(centredOrigin(visibleFrame, size), size), visibleFrame, panelFrame);
}

QPoint PanelPlacement::clearOfPanel(const QRect &frame, const QRect &visibleFrame, const QRect &panelFrame)
{
    QPoint origin = frame.topLeft();
    if (panelFrame.isEmpty() || !frame.intersects(panelFrame))
        return origin;
    // Example: a panel top of 732 and a frame 500 tall give above = 732 − 8 − 500 = 224, so a
    // centred y of 290 becomes 224. A result above the visible top is clamped to that top.
    const int above = panelFrame.top() - kPanelEdgeMargin - frame.height();
    origin.setY(std::max(visibleFrame.top(), std::min(origin.y(), above)));
    return origin;
}

int PanelPlacement::screenIndexAt(const QList<QRect> &screenFrames, const QPoint &point)
{
    for (int i = 0; i < screenFrames.size(); ++i) {
        if (screenFrames.at(i).contains(point))
            return i;
    }
    return -1;
}

QScreen *PanelPlacement::screenForCursor()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    QList<QRect> frames;
    for (const QScreen *screen : screens)
        frames.append(screen->geometry());
    // A pointer in a gap between screens matches no frame and falls through to the primary screen.
    const int index = screenIndexAt(frames, QCursor::pos());
    if (index >= 0)
        return screens.at(index);
    if (QScreen *primary = QGuiApplication::primaryScreen())
        return primary;
    return screens.isEmpty() ? nullptr : screens.first();
}
