#pragma once

#include <QObject>

// The process-wide notifications. Signals are always emitted on the main thread, whichever
// thread posts them; listeners connect to shared().
class AppNotifications : public QObject {
    Q_OBJECT
public:
    static AppNotifications &shared();

    // Announces "me.kelmor.quellbox.clipboardDidChange" (the clip store changed). Safe from
    // any thread; the signal follows on the main thread's next turn of the event loop.
    void postClipboardDidChange();

signals:
    void clipboardDidChange();

private:
    AppNotifications() = default;
};
