#pragma once

#include "core/Database/ClipRecord.h"

#include <QQuickView>

class WindowShowGate;

// The one floating preview window: shows one clip at 620 × 500, centred on the screen under
// the pointer, above ordinary windows. It never takes the keyboard, so the pop-up panel's
// strip keeps it while the preview is open. Closing is two steps for every closer: hide() the
// window, then setShowing(false). A closed preview keeps nothing of its clip: its content and
// what it drew go (after a long text, its graphics too), and every opening builds them afresh.
class ClipPreviewPanel : public QQuickView {
    Q_OBJECT
    Q_PROPERTY(bool isShowing READ isShowing WRITE setShowing NOTIFY isShowingChanged)
public:
    static constexpr int kWidth = 620;
    static constexpr int kHeight = 500;
    // Texts longer than this (in bytes) are drawn with graphics the preview lets go of when it
    // closes.
    static constexpr qsizetype kLongTextBytes = 32 * 1024;

    // The instance, made on first use and left hidden.
    static ClipPreviewPanel &shared();

    // Builds new content for `clip` (the renderer its kind calls for, the header and the
    // metadata bar), re-centres the window on the screen under the pointer and orders it
    // front without activating it. While it shows, this swaps the clip. `isShowing` turns true
    // at once; a window closed a moment before is mapped once the window manager has let go of
    // it (see WindowShowGate). A clip a page holds only in part is read whole first, off the
    // main thread; closing or a later show() meanwhile drops it.
    void show(const ClipRecord &clip);
    using QQuickView::show;

    bool isShowing() const { return m_isShowing; }
    void setShowing(bool showing);

    // The clip on display (the last one given to show()); none once the preview is closed.
    const ClipRecord &clip() const { return m_clip; }

    // True while a drag on the background moves the window.
    bool isMovingWithPointer() const { return m_moving; }

signals:
    void isShowingChanged();

protected:
    bool event(QEvent *event) override;

private Q_SLOTS:
    // The content's own close button.
    void closeFromContent();
    // A drag began on the content's background: the window follows the pointer until the
    // button is released. The window moves itself rather than handing the move to the window
    // manager, whose move can miss the release and then follow the pointer until a key ends it.
    void beginMoveWithPointer();

private:
    ClipPreviewPanel();
    void showWhole(const ClipRecord &clip);
    // Once closed: drops the content and returns the memory it freed.
    void releaseClosedContent();
    bool isClosed() const { return !m_isShowing && !isVisible(); }
    void followPointer();
    // Maps the window (if hidden) and raises it below the pop-up panel and its overlay.
    void orderFront();

    WindowShowGate *m_showGate;
    ClipRecord m_clip;
    // The pointer's latest place on the screen and where the left button last went down, from
    // the events the window received.
    QPointF m_pointer;
    QPointF m_pressPointer;
    bool m_moving = false;
    QPoint m_moveStartPosition;
    QString m_pendingUuid;
    bool m_isShowing = false;
};
