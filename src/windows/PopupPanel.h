#pragma once

#include <QQuickView>

// The borderless pop-up panel that holds the clip history along the bottom of the screen.
// It floats above other windows, has no taskbar entry, takes the keyboard when shown, and
// hands Escape (and Ctrl+period) that its content leaves unhandled to WindowManager::hide(),
// and Ctrl+comma to the settings window, as the settings button and the status menu's
// "Settings…" open it.
class PopupPanel : public QQuickView {
    Q_OBJECT
public:
    PopupPanel();

    // Asks the window manager to make the panel active as soon as it is on screen.
    void activateWhenExposed();

signals:
    // The X server gave the panel the keyboard, even when Qt still counted it as active.
    void keyboardReceived();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void exposeEvent(QExposeEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    bool m_activationPending = false;
};
