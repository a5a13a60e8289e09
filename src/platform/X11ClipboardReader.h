#pragma once

#include "platform/ClipboardOffer.h"

#include <QObject>
#include <QThread>

#include <chrono>
#include <functional>

namespace platform {

class X11ClipboardReaderWorker;

// Watches and reads the CLIPBOARD selection on an X connection and a thread of its own, so
// neither a new owner nor one that never answers ever holds up the main thread. The X server
// reports each new owner (XFixes); only where it cannot, the owner is looked at every 250 ms.
// Transfers in one piece and incremental (INCR) ones are read, each kind of data up to its
// bound, and no read outlasts its deadline or a newer owner.
// Without an X display it reports nothing and reads nothing.
class X11ClipboardReader : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kReadTimeout{5000};
    static constexpr std::chrono::milliseconds kTransferDeadline{20000};
    static constexpr std::chrono::milliseconds kFallbackInterval{250};

    using Done = std::function<void(ClipboardOffer)>;

    // `readTimeout` is how long the owner may take over one answer (the types, one kind of
    // data, or one piece of an incremental transfer), and `transferDeadline` how long the
    // whole read of one change may take, however the owner paces its pieces; past either the
    // change is given up. A text or image larger than `maxPayloadBytes` (a file list larger
    // than ClipboardOffer::kMaxFileListBytes, a list of types or a hint larger than
    // ClipboardOffer::kMaxTypeListBytes) is left on the clipboard: its transfer stops as soon
    // as its size is known to be over.
    explicit X11ClipboardReader(std::chrono::milliseconds readTimeout = kReadTimeout,
                                qint64 maxPayloadBytes = ClipboardOffer::kMaxPayloadBytes,
                                std::chrono::milliseconds transferDeadline = kTransferDeadline,
                                QObject *parent = nullptr);
    // Stops the thread; a read under way ends first (within a fraction of a second).
    ~X11ClipboardReader() override;

    bool isValid() const { return m_valid; }

    // Changes how long the owner may take over one answer, from the next wait on; for tests,
    // which must neither wait out the program's bound nor have it run out on a loaded machine.
    // Any thread.
    void setReadTimeout(std::chrono::milliseconds timeout);

    // Ends the read under way (within a fraction of a second) and every later one at once, as
    // Superseded. Any thread; for quitting.
    void stop();

    // Reads what the clipboard offers for the change numbered `serial` (as ownerChanged()
    // numbered it). `done` runs on the reader's thread, once per call, in the order of the
    // calls. A newer owner seen before the read is done makes it Superseded: what the
    // clipboard held for `serial` is gone, and no owner can hold the reader longer than it
    // holds the clipboard. Any thread.
    void read(quint64 serial, Done done);

signals:
    // A client took the clipboard, or its owner went away (`owner` 0). Numbered in order from
    // 1; emitted on the reader's thread.
    void ownerChanged(quint32 owner, quint64 serial);

private:
    QThread m_thread;
    X11ClipboardReaderWorker *m_worker = nullptr;
    bool m_valid = false;
};

} // namespace platform
