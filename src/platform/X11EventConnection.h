#pragma once

#include <QObject>

#include <xcb/xcb.h>

#include <functional>

class QSocketNotifier;

namespace platform {

// A second connection to the X server, owned by the program and read on the main thread.
// Root-window event selections (raw pointer presses, selection-owner changes) live here, so
// they never mix with Qt's own event handling. Empty when the program does not run on X11.
class X11EventConnection : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const xcb_generic_event_t *)>;

    // The process-wide connection, opened on first use (main thread only).
    static X11EventConnection &shared();

    bool isValid() const { return m_connection != nullptr; }
    xcb_connection_t *connection() const { return m_connection; }
    quint32 rootWindow() const { return m_root; }
    int screenNumber() const { return m_screenNumber; }

    // Every event read from the connection is passed to every handler, in the order added.
    void addHandler(const Handler &handler);

    // Hands every event the server sent this connection before the call to the handlers now,
    // not at the next turn of the event loop (a round trip). Main thread.
    void handleEventsSentSoFar();

    // Interns an atom (a round trip); 0 when it fails.
    quint32 atom(const char *name) const;

    // The X server's current time, read through a property change on a window of this
    // connection. Events that arrive meanwhile are handed to the handlers afterwards.
    // 0 (CurrentTime) when there is no connection or the server does not answer.
    quint32 serverTime();

    ~X11EventConnection() override;

private:
    X11EventConnection();
    void readEvents();
    void dispatch(xcb_generic_event_t *event);

    xcb_connection_t *m_connection = nullptr;
    QSocketNotifier *m_notifier = nullptr;
    quint32 m_root = 0;
    int m_screenNumber = 0;
    quint32 m_timeWindow = 0;
    QList<Handler> m_handlers;
    QList<xcb_generic_event_t *> m_deferred;
};

} // namespace platform
