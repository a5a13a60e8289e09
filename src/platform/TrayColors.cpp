/*
 * Tracks the foreground colour an X11 system tray publishes for its icons. The constructor interns
 * the per-screen tray selection atom and the colours atom, asks XFixes to report changes of the
 * selection's owner, and adds a handler to the shared X11 event connection. followOwner() then
 * watches the current owner's window for property changes, and readColors() reads its colour,
 * emitting foregroundChanged() only when the value really changes. Without a valid X11 connection
 * or either atom, nothing is watched and the foreground stays empty.
 */
#include "platform/TrayColors.h"

#include "platform/X11EventConnection.h"

#include <QByteArray>
#include <QPointer>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>

namespace platform {

TrayColors &TrayColors::shared()
{
    // Created on the heap at the first call; this function never deletes it.
    static auto *instance = new TrayColors;
    return *instance;
}

TrayColors::TrayColors()
{
    X11EventConnection &x11 = X11EventConnection::shared();
    if (!x11.isValid())
        return;
    xcb_connection_t *connection = x11.connection();
    // On screen 0 this interns "_NET_SYSTEM_TRAY_S0".
    m_selection = x11.atom(QByteArray("_NET_SYSTEM_TRAY_S" + QByteArray::number(x11.screenNumber())).constData());
    m_colorsAtom = x11.atom("_NET_SYSTEM_TRAY_COLORS");
    // Returning here skips both the handler and followOwner(), so foreground() stays empty.
    if (!m_selection || !m_colorsAtom)
        return;

    const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    uint8_t notifyType = 0;
    // Without XFixes, notifyType stays 0, so only the owner found at construction is followed and
    // a tray that starts later goes unnoticed.
    if (xfixes && xfixes->present) {
        // The version query has to come before other XFixes requests; its reply is freed unread.
        std::free(xcb_xfixes_query_version_reply(connection, xcb_xfixes_query_version(connection, 5, 0), nullptr));
        xcb_xfixes_select_selection_input(connection, x11.rootWindow(), m_selection,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        // XFixes event codes are offsets from the extension's first_event.
        notifyType = xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY;
    }
    // Through the QPointer the handler does nothing once this object is gone.
    QPointer<TrayColors> self(this);
    x11.addHandler([self, notifyType](const xcb_generic_event_t *event) {
        if (!self)
            return;
        // Masking with 0x7f drops the bit that marks an event sent by another client, so such
        // events are matched as well.
        const uint8_t type = event->response_type & 0x7f;
        if (notifyType && type == notifyType) {
            const auto *notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t *>(event);
            if (notify->selection == self->m_selection)
                self->followOwner();
        } else if (type == XCB_PROPERTY_NOTIFY) {
            const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
            if (notify->window == self->m_owner && notify->atom == self->m_colorsAtom)
                self->readColors();
        }
    });
    followOwner();
}

void TrayColors::followOwner()
{
    xcb_connection_t *connection = X11EventConnection::shared().connection();
    xcb_get_selection_owner_reply_t *reply =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, m_selection), nullptr);
    const quint32 owner = reply ? reply->owner : XCB_NONE;
    std::free(reply);
    // The mask is set only on a new owner's window; this selects property events on that window
    // for this connection alone.
    if (owner != m_owner && owner != XCB_NONE) {
        // Another client's window: only its property changes are asked for.
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection, owner, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
    }
    m_owner = owner;
    // The colours are read again even when the owner is unchanged, and with no owner this clears
    // the foreground.
    readColors();
}

void TrayColors::readColors()
{
    std::optional<QColor> foreground;
    if (m_owner != XCB_NONE) {
        xcb_connection_t *connection = X11EventConnection::shared().connection();
        // Twelve 16-bit channels: foreground, error, warning and success, red, green, blue each.
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, m_owner, m_colorsAtom, XCB_ATOM_CARDINAL, 0, 12), nullptr);
        // Needs 32-bit items and at least three of them; only the foreground's red, green and blue
        // are used, each cut to 16 bits, and fromRgba64 leaves alpha opaque.
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= int(3 * sizeof(uint32_t))) {
            const auto *channels = static_cast<const uint32_t *>(xcb_get_property_value(reply));
            foreground = QColor::fromRgba64(quint16(channels[0]), quint16(channels[1]), quint16(channels[2]));
        }
        std::free(reply);
    }
    // Two empty optionals compare equal, as do equal colours, so repeated reads emit nothing.
    if (foreground == m_foreground)
        return;
    m_foreground = foreground;
    emit foregroundChanged();
}

} // namespace platform
