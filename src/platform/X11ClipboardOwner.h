#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QThread>

#include <chrono>

namespace platform {

class X11ClipboardOwnerWorker;

// What one write of ours puts on the clipboard: each type another application may ask for,
// in the order we prefer them, with the type its answer carries and the bytes.
struct ClipboardContent {
    struct Entry {
        QByteArray target;    // the type asked for ("UTF8_STRING", "text/uri-list", ...)
        QByteArray replyType; // the type the answer names; the target itself when empty
        QByteArray bytes;
    };
    QList<Entry> entries;

    void add(const QByteArray &target, const QByteArray &bytes, const QByteArray &replyType = {})
    {
        entries.append({target, replyType, bytes});
    }
    bool offers(const QByteArray &target) const;
    const Entry *entry(const QByteArray &target) const;
};

// Holds the CLIPBOARD selection (and, for the terminals that paste it, the primary one) for
// the program's writes, on an X connection and a thread of its own, so answering other applications never waits for the
// main thread (nor the main thread for them). Every write takes the selection with a time the X server gave this
// connection itself (from a change of a property of its own window), never a time seen in
// another client's event. Answers are sent whole, or in pieces (INCR) when large. Without an X
// display nothing can be taken.
class X11ClipboardOwner : public QObject {
    Q_OBJECT
public:
    // How long the server may take to confirm a write, and how long a reader may leave one
    // piece of a transfer untaken before the transfer is dropped.
    static constexpr std::chrono::milliseconds kServerTimeout{5000};
    static constexpr std::chrono::milliseconds kPieceTimeout{10000};
    // Answers larger than this are sent in pieces of this size.
    static constexpr qsizetype kPieceBytes = 256 * 1024;

    enum class Selection { Clipboard, Primary };

    explicit X11ClipboardOwner(QObject *parent = nullptr);
    ~X11ClipboardOwner() override;

    bool isValid() const { return m_valid; }
    // The window that holds the clipboard while a write of ours is on it; 0 without a display.
    quint32 window() const { return m_window; }

    // Puts `content` on the clipboard (or the primary selection), replacing what any
    // application (or we) put there. Waits until the X server has confirmed it; false, with
    // the reason in `failure`, when the selection could not be taken. Main thread (any thread
    // but the owner's own).
    bool take(const ClipboardContent &content, Selection selection = Selection::Clipboard, QString *failure = nullptr);

private:
    QThread m_thread;
    X11ClipboardOwnerWorker *m_worker = nullptr;
    quint32 m_window = 0;
    bool m_valid = false;
};

} // namespace platform
