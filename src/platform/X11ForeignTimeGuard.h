#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QHash>
#include <QPointer>

#include <cstdint>

class QMimeData;
struct xcb_selection_request_event_t;

namespace platform {

// Keeps another client's idea of the time out of Qt's own X connection. Qt takes the time of
// every selection request it serves as the server's time and never goes back; a drop target
// that asks with a time far ahead (PCManFM asks for a drag's files with the Unix time in
// seconds) would leave Qt stamping every later selection it takes (a drag's, a text field's
// copy) and every focus change with a time the server refuses until it catches up, weeks
// later. A request whose time is ahead of the latest time the server itself stamped an event
// with never reaches Qt with that time: one for a drag's data is answered here from the drag
// (Qt would find no drag of that time and answer nothing, so the drop would never be taken),
// any other is handed on as one of "the current time". Install once on the application
// (install()).
class X11ForeignTimeGuard : public QAbstractNativeEventFilter {
public:
    // How far a requestor's time may run ahead of the latest time the server stamped.
    static constexpr std::uint32_t kToleranceMs = 60 * 1000;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    // Installs the one guard on the application's event dispatcher (X11 only; once) and
    // returns it; nothing off X11.
    static X11ForeignTimeGuard *install();

    // The data of the drag that starts now (QDrag::exec), answered from as long as it lives.
    // Without an installed guard nothing happens.
    static void serveDrag(QMimeData *data);

    // The latest server time seen so far; 0 before the first.
    std::uint32_t serverTime() const { return m_serverTime; }

private:
    X11ForeignTimeGuard();
    // Whether a requestor's `time` is ahead of the server's.
    bool isForeign(std::uint32_t time) const;
    // Answers a request for the drag's data; false when there is no drag to answer from.
    bool answerFromDrag(const xcb_selection_request_event_t &request);
    QByteArray atomName(std::uint32_t atom);

    std::uint32_t m_serverTime = 0;
    QPointer<QMimeData> m_drag;
    QHash<std::uint32_t, QByteArray> m_atomNames;
    std::uint32_t m_dragSelection = 0;
    std::uint32_t m_utf8String = 0;
};

} // namespace platform
