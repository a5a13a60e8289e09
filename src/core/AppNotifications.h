#pragma once

#include <QObject>

// The process-wide notifications. Signals are always emitted on the main thread, whichever
// thread posts them; listeners connect to shared().
class AppNotifications : public QObject {
    Q_OBJECT
public:
    // What changed the clip store: a clip captured from the clipboard, or anything else (a
    // folder edit, a trim, the history cleared).
    enum class StoreChange { Other, ClipCaptured };
    Q_ENUM(StoreChange)

    static AppNotifications &shared();

    // Announces "me.kelmor.quellbox.clipboardDidChange" (the clip store changed). Safe from
    // any thread; the signal follows on the main thread's next turn of the event loop.
    void postClipboardDidChange(StoreChange change = StoreChange::Other);

    // Announces that the store's update, which went on beside the start, is over (AppDatabase::
    // isUpdating()). Safe from any thread, like postClipboardDidChange().
    void postHistoryUpdateEnded();

signals:
    void clipboardDidChange(AppNotifications::StoreChange change);
    void historyUpdateEnded();

private:
    AppNotifications() = default;
};
