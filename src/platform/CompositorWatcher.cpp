/*
 * Tracks whether a compositing manager owns this screen's _NET_WM_CM_S selection. It reads the
 * owner once when made, then follows XFixes selection events delivered through the shared X11
 * event connection. The constructor stops early when there is no X connection, no atom or no
 * XFixes. The watcher then stays inactive, or keeps its first reading unchanged when only XFixes
 * is missing. Events reach setActive, which emits only on a real change.
 */
#include "platform/CompositorWatcher.h"

#include "platform/X11EventConnection.h"

#include <QByteArray>
#include <QPointer>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>

namespace platform {

CompositorWatcher &CompositorWatcher::shared()
{
    // Made on the heap and never deleted.
    static auto *instance = new CompositorWatcher;
    return *instance;
}

CompositorWatcher::CompositorWatcher()
{
    X11EventConnection &x11 = X11EventConnection::shared();
    if (!x11.isValid())
        return;
    xcb_connection_t *connection = x11.connection();
    // The name carries the screen number: screen 0 gives _NET_WM_CM_S0.
    m_selection = x11.atom(QByteArray("_NET_WM_CM_S" + QByteArray::number(x11.screenNumber())).constData());
    if (!m_selection)
        return;

    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, m_selection), nullptr);
    // A failed request gives a null reply and counts as no compositor.
    m_active = owner && owner->owner != XCB_NONE;
    std::free(owner);

    const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    if (!xfixes || !xfixes->present)
        return;
    // XFixes needs its version negotiated before its other requests are used; only the reply is
    // thrown away.
    std::free(xcb_xfixes_query_version_reply(connection, xcb_xfixes_query_version(connection, 5, 0), nullptr));
    xcb_xfixes_select_selection_input(connection, x11.rootWindow(), m_selection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(connection);

    // Extension events are numbered from the extension's first event code, so the notify code is
    // an offset from it.
    const uint8_t notifyType = xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY;
    const quint32 selection = m_selection;
    QPointer<CompositorWatcher> self(this);
    x11.addHandler([self, notifyType, selection](const xcb_generic_event_t *event) {
        // The top bit of response_type marks events sent by another client, so it is masked off.
        // The QPointer makes a handler outliving the watcher do nothing.
        if (!self || (event->response_type & 0x7f) != notifyType)
            return;
        const auto *notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t *>(event);
        if (notify->selection == selection)
            self->setActive(notify->owner != XCB_NONE);
    });
}

void CompositorWatcher::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    emit activeChanged(active);
}

} // namespace platform
