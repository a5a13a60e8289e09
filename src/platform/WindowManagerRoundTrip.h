#pragma once

#include <QtGlobal>

namespace platform {

// A question to the window manager that it can answer only after it has read every request the
// program sent before it. Hiding a window sends the manager the server's unmap notification and
// the one the client sends itself; a manager that reads the second after mapping the window
// again lets the window go, and it stays off screen although the program counts it as shown.
// Asked right after a hide, the answer says the manager is done with that hide.
//
// The question is _NET_REQUEST_FRAME_EXTENTS for a window made for it alone and never mapped,
// sent on Qt's own connection behind the hide: the manager sets _NET_FRAME_EXTENTS on that window
// for this question and for nothing else.
class WindowManagerRoundTrip {
public:
    // Sends the question at once. Without a window manager that offers the request there is
    // nothing to ask (isAsked() is false).
    WindowManagerRoundTrip();
    ~WindowManagerRoundTrip();
    WindowManagerRoundTrip(const WindowManagerRoundTrip &) = delete;
    WindowManagerRoundTrip &operator=(const WindowManagerRoundTrip &) = delete;

    bool isAsked() const { return m_asked; }
    // True once the manager has answered (asks the X server; stays true).
    bool isAnswered();

private:
    void release();

    quint32 m_window = 0;
    quint32 m_frameExtents = 0;
    bool m_asked = false;
    bool m_answered = false;
};

} // namespace platform
