#pragma once

#include <QAbstractNativeEventFilter>

#include <cstdint>

namespace platform {

// Keeps another client's idea of the time out of Qt's own X connection. Qt takes the time of
// every selection request it serves as the server's time and never goes back; a drop target
// that asks with a time far ahead (PCManFM asks for a drag's files with the Unix time in
// seconds) would leave Qt stamping every later selection it takes (a drag's, a text field's
// copy) with a time the server refuses until it catches up, weeks later. A request whose time
// is ahead of the latest time the server itself stamped an event with is handed on as one of
// "the current time". Install once on the application (install()).
class X11ForeignTimeGuard : public QAbstractNativeEventFilter {
public:
    // How far a requestor's time may run ahead of the latest time the server stamped.
    static constexpr std::uint32_t kToleranceMs = 60 * 1000;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    // Installs the one guard on the application's event dispatcher (X11 only; once).
    static void install();

    // The latest server time seen so far; 0 before the first.
    std::uint32_t serverTime() const { return m_serverTime; }

private:
    std::uint32_t m_serverTime = 0;
};

} // namespace platform
