#pragma once

#include <QQuickView>

class QKeyEvent;

class WindowShowGate;

// An ordinary titled window of the program (settings, AI result) on the shared QML engine.
// Closing it, by its close button, the window manager, or Escape or Ctrl+W that its content
// leaves unhandled (an open dialog or list takes Escape first), only orders it out: the window
// keeps its content and its place for the next showing, and says so through windowWillClose().
// No taskbar entry, like every window of the program.
class StandardWindow : public QQuickView {
    Q_OBJECT
public:
    explicit StandardWindow(Qt::WindowFlags buttons);

    // Shows the window, or brings it back from the minimised state, without moving it, and
    // raises it. A window closed a moment before is mapped once the window manager has let go
    // of it (see WindowShowGate).
    void showNormalIfHidden();
    // Hides the window, and drops a showing still waiting for the window manager.
    void orderOut();

    // Asks the window manager to make the window active as soon as it is on screen.
    void activateWhenExposed();

    // Whether `event` asks to close the window: Escape, or Ctrl+W.
    static bool isCloseKey(const QKeyEvent *event);

signals:
    void windowWillClose();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void exposeEvent(QExposeEvent *event) override;

private:
    WindowShowGate *m_showGate;
    bool m_activationPending = false;
};
