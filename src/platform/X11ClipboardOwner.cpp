/*
 * Owns the X11 CLIPBOARD and PRIMARY selections through a private xcb connection, served by a
 * worker on its own thread. The constructor opens the connection, moves the worker onto m_thread
 * and blocks until initialise() has made an input-only window and interned the fixed atoms.
 * X11ClipboardOwner::take() then blocks until the worker's take() has interned the content's
 * names, obtained a server timestamp from a property change on that window, claimed the selection
 * and confirmed the claim. The worker's socket notifier drives readEvents(), which answers
 * selection requests (TARGETS, TIMESTAMP, or the offered bytes, sent as INCR pieces when large)
 * and gives up a selection on SelectionClear. A one-second timer drops transfers whose reader has
 * gone quiet.
 */
#include "platform/X11ClipboardOwner.h"

#include "platform/X11Connection.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QHash>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QTimer>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <poll.h>

Q_LOGGING_CATEGORY(lcClipboardOwner, "me.kelmor.quellbox.Clipboard", QtInfoMsg)

namespace platform {

// The first entry with a matching target wins; a later entry with the same target is never
// returned.
bool ClipboardContent::offers(const QByteArray &target) const
{
    return entry(target) != nullptr;
}

const ClipboardContent::Entry *ClipboardContent::entry(const QByteArray &target) const
{
    for (const Entry &candidate : entries) {
        if (candidate.target == target)
            return &candidate;
    }
    return nullptr;
}

namespace {

// xcb allocates replies and events with malloc, so they are released with free().
struct FreeDeleter {
    void operator()(void *pointer) const { std::free(pointer); }
};
template <typename T> using XcbReply = std::unique_ptr<T, FreeDeleter>;
using XcbEvent = std::unique_ptr<xcb_generic_event_t, FreeDeleter>;

} // namespace

// Lives on the owner's thread; everything below runs there.
class X11ClipboardOwnerWorker : public QObject {
public:
    // The worker owns the connection and disconnects it in its destructor, which runs on the
    // worker thread when the thread finishes.
    X11ClipboardOwnerWorker(xcb_connection_t *connection, xcb_window_t root) : m_connection(connection), m_root(root) {}
    ~X11ClipboardOwnerWorker() override { xcb_disconnect(m_connection); }

    // Makes the window and the atoms; the window, or 0 when the connection cannot serve.
    xcb_window_t initialise();
    bool take(const ClipboardContent &content, X11ClipboardOwner::Selection which, QString &failure);

private:
    // An offered format: the target atom it is asked for, the type atom written on the reply
    // property, and the bytes.
    struct Offer {
        xcb_atom_t target = XCB_NONE;
        xcb_atom_t replyType = XCB_NONE;
        QByteArray bytes;
    };
    // One selection we may hold, with what we offer in it.
    struct Held {
        xcb_atom_t atom = XCB_NONE;
        // True only from a confirmed take until a SelectionClear that is not stale.
        bool owns = false;
        // The server time of the latest take; requests and clears are compared against it.
        xcb_timestamp_t since = XCB_CURRENT_TIME;
        QList<Offer> offers;
    };
    // An answer sent in pieces: the next piece goes once the reader deleted the last one.
    struct Transfer {
        xcb_window_t requestor = XCB_NONE;
        xcb_atom_t property = XCB_NONE;
        xcb_atom_t type = XCB_NONE;
        QByteArray bytes;
        // Bytes already written; the piece after the last full one may be shorter, and a
        // zero-length piece marks the end.
        qsizetype sent = 0;
        bool endSent = false;
        // Renewed with each piece; dropStalledTransfers() discards the transfer once it expires.
        QDeadlineTimer idle;
    };

    xcb_atom_t intern(const QByteArray &name);
    void readEvents();
    void handleEvent(const xcb_generic_event_t *event);
    void serve(const xcb_selection_request_event_t *request);
    void answer(const xcb_selection_request_event_t *request, xcb_atom_t property);
    void sendNextPiece(Transfer &transfer);
    void watch(xcb_window_t requestor);
    void unwatch(xcb_window_t requestor);
    void dropStalledTransfers();
    // Waits for the server's time of a change of our own window's stamp property.
    std::optional<xcb_timestamp_t> serverTime(const QDeadlineTimer &deadline, QString &failure);
    // The reply to request `sequence`; nothing once the deadline passed (the reply is then
    // dropped whenever it comes). Events read meanwhile wait for readEvents().
    template <typename Reply> XcbReply<Reply> replyWithin(unsigned int sequence, const QDeadlineTimer &deadline);
    static QString serverTooSlow();

    xcb_connection_t *m_connection;
    xcb_window_t m_root;
    xcb_window_t m_window = XCB_NONE;
    // m_stamp names a property on our own window that is changed only to obtain server timestamps.
    xcb_atom_t m_targets = XCB_NONE, m_timestamp = XCB_NONE, m_incr = XCB_NONE, m_stamp = XCB_NONE;
    // Only successful interns are cached, so a name that failed is asked again next time.
    QHash<QByteArray, xcb_atom_t> m_atoms;
    QSocketNotifier *m_notifier = nullptr;
    // Runs only while at least one transfer exists.
    QTimer *m_stallCheck = nullptr;

    Held m_clipboard;
    Held m_primary;
    QList<Transfer> m_transfers;

    // XCB_NONE never matches, even for a selection whose atom was never interned.
    Held *held(xcb_atom_t selection)
    {
        if (selection != XCB_NONE && selection == m_clipboard.atom)
            return &m_clipboard;
        if (selection != XCB_NONE && selection == m_primary.atom)
            return &m_primary;
        return nullptr;
    }
};

xcb_atom_t X11ClipboardOwnerWorker::intern(const QByteArray &name)
{
    const auto known = m_atoms.constFind(name);
    if (known != m_atoms.constEnd())
        return *known;
    // Blocks with no deadline; initialise() calls it before any take.
    XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, false, uint16_t(name.size()), name.constData()), nullptr));
    if (!reply)
        return XCB_NONE;
    m_atoms.insert(name, reply->atom);
    return reply->atom;
}

xcb_window_t X11ClipboardOwnerWorker::initialise()
{
    m_clipboard.atom = intern("CLIPBOARD");
    // PRIMARY is a predefined atom, so it needs no intern and no check.
    m_primary.atom = XCB_ATOM_PRIMARY;
    m_targets = intern("TARGETS");
    m_timestamp = intern("TIMESTAMP");
    m_incr = intern("INCR");
    m_stamp = intern("QUELLBOX_OWNER_STAMP");
    if (!m_clipboard.atom || !m_targets || !m_timestamp || !m_incr || !m_stamp)
        return XCB_NONE;
    m_window = xcb_generate_id(m_connection);
    // Told of changes of its own properties: that is where the server's time comes from.
    const uint32_t events[] = {XCB_EVENT_MASK_PROPERTY_CHANGE};
    // Input-only, 1x1 at -1,-1, never mapped; it exists to own selections and to receive its own
    // PropertyNotify events.
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, m_root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, events);
    // Created here because initialise() runs on the worker thread, so the notifier and timer
    // belong to that thread.
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { readEvents(); });
    m_stallCheck = new QTimer(this);
    m_stallCheck->setInterval(1000);
    connect(m_stallCheck, &QTimer::timeout, this, [this] { dropStalledTransfers(); });
    xcb_flush(m_connection);
    // The error check follows the flush, so a connection that broke while the window was being
    // created reports failure.
    return xcb_connection_has_error(m_connection) ? XCB_NONE : m_window;
}

void X11ClipboardOwnerWorker::readEvents()
{
    // Drains every queued event before flushing the answers it produced.
    while (XcbEvent event{xcb_poll_for_event(m_connection)})
        handleEvent(event.get());
    xcb_flush(m_connection);
    // A broken connection stays readable forever; stop listening rather than spin.
    if (xcb_connection_has_error(m_connection))
        m_notifier->setEnabled(false);
}

QString X11ClipboardOwnerWorker::serverTooSlow()
{
    return QStringLiteral("the X server did not answer within %1 ms").arg(X11ClipboardOwner::kServerTimeout.count());
}

template <typename Reply>
XcbReply<Reply> X11ClipboardOwnerWorker::replyWithin(unsigned int sequence, const QDeadlineTimer &deadline)
{
    xcb_flush(m_connection);
    // Waits in slices of at most 200 ms: with 1000 ms left it polls five times. An error reply is
    // freed and also yields a null result.
    pollfd descriptor{xcb_get_file_descriptor(m_connection), POLLIN, 0};
    for (;;) {
        void *reply = nullptr;
        xcb_generic_error_t *error = nullptr;
        if (xcb_poll_for_reply(m_connection, sequence, &reply, &error)) {
            std::free(error);
            return XcbReply<Reply>(static_cast<Reply *>(reply));
        }
        if (xcb_connection_has_error(m_connection) || deadline.hasExpired()) {
            // Discarding the sequence lets xcb drop the late reply instead of keeping it.
            xcb_discard_reply(m_connection, sequence);
            return nullptr;
        }
        ::poll(&descriptor, 1, int(std::min<qint64>(deadline.remainingTime(), 200)));
    }
}

std::optional<xcb_timestamp_t> X11ClipboardOwnerWorker::serverTime(const QDeadlineTimer &deadline, QString &failure)
{
    // Appending nothing still changes the property, and the server stamps that change.
    xcb_change_property(m_connection, XCB_PROP_MODE_APPEND, m_window, m_stamp, XCB_ATOM_INTEGER, 32, 0, nullptr);
    xcb_flush(m_connection);
    pollfd descriptor{xcb_get_file_descriptor(m_connection), POLLIN, 0};
    for (;;) {
        // Every other event is handled normally, so selection requests keep being answered while
        // this waits.
        while (XcbEvent event{xcb_poll_for_event(m_connection)}) {
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event.get());
                if (notify->window == m_window && notify->atom == m_stamp)
                    return notify->time;
            }
            // Requests keep being answered meanwhile.
            handleEvent(event.get());
        }
        xcb_flush(m_connection);
        if (xcb_connection_has_error(m_connection)) {
            failure = QStringLiteral("the connection to the X server broke");
            return std::nullopt;
        }
        const qint64 remaining = deadline.remainingTime();
        if (remaining <= 0) {
            failure = serverTooSlow();
            return std::nullopt;
        }
        ::poll(&descriptor, 1, int(std::min<qint64>(remaining, 200)));
    }
}

bool X11ClipboardOwnerWorker::take(const ClipboardContent &content, X11ClipboardOwner::Selection which,
                                   QString &failure)
{
    Held &selection = which == X11ClipboardOwner::Selection::Primary ? m_primary : m_clipboard;
    // Nothing here waits for the server longer than its time-out: a server another client
    // holds (grabbed) must not hold the main thread, which waits for this answer.
    const QDeadlineTimer deadline(X11ClipboardOwner::kServerTimeout);
    // Each name not yet cached is collected once; an empty reply type needs no atom.
    QList<QByteArray> unknown;
    for (const ClipboardContent::Entry &entry : content.entries) {
        for (const QByteArray &name : {entry.target, entry.replyType}) {
            if (!name.isEmpty() && !m_atoms.contains(name) && !unknown.contains(name))
                unknown.append(name);
        }
    }
    QList<xcb_intern_atom_cookie_t> cookies;
    for (const QByteArray &name : std::as_const(unknown))
        cookies.append(xcb_intern_atom(m_connection, false, uint16_t(name.size()), name.constData()));
    // replyWithin() may read events into xcb's queue without the socket becoming readable again,
    // so readEvents() is queued to handle them.
    const auto later = [this] {
        QMetaObject::invokeMethod(
            this, [this] { readEvents(); }, Qt::QueuedConnection);
    };
    for (qsizetype i = 0; i < unknown.size(); ++i) {
        const XcbReply<xcb_intern_atom_reply_t> reply =
            replyWithin<xcb_intern_atom_reply_t>(cookies[i].sequence, deadline);
        if (!reply) {
            failure = serverTooSlow();
            later();
            return false;
        }
        m_atoms.insert(unknown[i], reply->atom);
    }
    QList<Offer> offers;
    for (const ClipboardContent::Entry &entry : content.entries) {
        const xcb_atom_t target = m_atoms.value(entry.target);
        // An empty reply type labels the reply with the target itself: a UTF8_STRING entry replies
        // with type UTF8_STRING.
        const xcb_atom_t replyType = entry.replyType.isEmpty() ? target : m_atoms.value(entry.replyType);
        offers.append({target, replyType, entry.bytes});
    }
    const std::optional<xcb_timestamp_t> time = serverTime(deadline, failure);
    if (!time)
        return false;
    // A real timestamp rather than CurrentTime lets stale clears and requests be told apart later.
    xcb_set_selection_owner(m_connection, m_window, selection.atom, *time);
    // SetSelectionOwner has no reply; asking for the owner afterwards both waits for the server
    // and confirms the claim.
    const XcbReply<xcb_get_selection_owner_reply_t> owner = replyWithin<xcb_get_selection_owner_reply_t>(
        xcb_get_selection_owner(m_connection, selection.atom).sequence, deadline);
    // Events that came with the replies are read next.
    later();
    if (!owner) {
        failure = serverTooSlow();
        return false;
    }
    if (owner->owner != m_window) {
        // Another client took it at a later time than the one the server just gave us.
        failure = QStringLiteral("the X server left it with window 0x%1").arg(owner->owner, 0, 16);
        return false;
    }
    // State changes only after confirmation, and the offers are replaced as a whole.
    selection.owns = true;
    selection.since = *time;
    selection.offers = std::move(offers);
    return true;
}

void X11ClipboardOwnerWorker::handleEvent(const xcb_generic_event_t *event)
{
    switch (event->response_type & 0x7f) {
    case XCB_SELECTION_REQUEST:
        serve(reinterpret_cast<const xcb_selection_request_event_t *>(event));
        break;
    case XCB_SELECTION_CLEAR: {
        const auto *clear = reinterpret_cast<const xcb_selection_clear_event_t *>(event);
        // A report of a take older than our latest one (made before it was confirmed) is stale.
        Held *selection = held(clear->selection);
        // The int32 difference survives wraparound: since 0xFFFFFFF0 and a clear at 0x10 differ by
        // 0x20, so the clear counts as newer.
        if (selection && clear->owner == m_window && int32_t(clear->time - selection->since) >= 0) {
            selection->owns = false;
            selection->offers.clear();
        }
        break;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        // In an INCR transfer the reader deletes the property to ask for the next piece, so only
        // deletions matter here.
        if (notify->state != XCB_PROPERTY_DELETE)
            break;
        for (qsizetype i = 0; i < m_transfers.size(); ++i) {
            Transfer &transfer = m_transfers[i];
            if (transfer.requestor != notify->window || transfer.property != notify->atom)
                continue;
            // The reader has deleted the zero-length end piece. The transfer is removed before
            // unwatch() so that unwatch() sees only the other transfers.
            if (transfer.endSent) {
                const xcb_window_t requestor = transfer.requestor;
                m_transfers.removeAt(i);
                unwatch(requestor);
            } else {
                sendNextPiece(transfer);
            }
            break;
        }
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto *destroyed = reinterpret_cast<const xcb_destroy_notify_event_t *>(event);
        // The requestor window is gone, so its event mask needs no reset.
        m_transfers.removeIf([&](const Transfer &transfer) { return transfer.requestor == destroyed->window; });
        break;
    }
    default:
        // Errors of requests to a requestor that went away meanwhile end nothing.
        break;
    }
    if (m_transfers.isEmpty())
        m_stallCheck->stop();
}

void X11ClipboardOwnerWorker::answer(const xcb_selection_request_event_t *request, xcb_atom_t property)
{
    // The notify goes to the requestor with an empty event mask, which sends it to the client that
    // created that window; property None means a refusal.
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request->time;
    notify.requestor = request->requestor;
    notify.selection = request->selection;
    notify.target = request->target;
    notify.property = property;
    xcb_send_event(m_connection, false, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&notify));
}

void X11ClipboardOwnerWorker::serve(const xcb_selection_request_event_t *request)
{
    // A request made before our latest take asks for what the selection held then.
    const Held *selection = held(request->selection);
    // Refused when the selection is not ours on this window, was given up, or the request predates
    // the latest take.
    if (!selection || request->owner != m_window || !selection->owns ||
        (request->time != XCB_CURRENT_TIME && int32_t(request->time - selection->since) < 0)) {
        answer(request, XCB_NONE);
        return;
    }
    // Clients from before the current conventions name no property: the target is used.
    const xcb_atom_t property = request->property == XCB_NONE ? request->target : request->property;
    if (request->target == m_targets) {
        // The list holds TARGETS, TIMESTAMP, then each offered target in order.
        QList<xcb_atom_t> targets{m_targets, m_timestamp};
        for (const Offer &offer : selection->offers)
            targets.append(offer.target);
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request->requestor, property, XCB_ATOM_ATOM, 32,
                            uint32_t(targets.size()), targets.constData());
        answer(request, property);
        return;
    }
    if (request->target == m_timestamp) {
        // The take's server time, as one 32-bit INTEGER.
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request->requestor, property, XCB_ATOM_INTEGER, 32, 1,
                            &selection->since);
        answer(request, property);
        return;
    }
    const auto offer = std::find_if(selection->offers.cbegin(), selection->offers.cend(),
                                    [&](const Offer &candidate) { return candidate.target == request->target; });
    if (offer == selection->offers.cend()) {
        answer(request, XCB_NONE);
        return;
    }
    // Content up to kPieceBytes goes in one format-8 property of the offer's reply type.
    if (offer->bytes.size() <= X11ClipboardOwner::kPieceBytes) {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request->requestor, property, offer->replyType, 8,
                            uint32_t(offer->bytes.size()), offer->bytes.constData());
        answer(request, property);
        return;
    }
    // In pieces: the size first, then a piece each time the reader deleted the one before.
    // A new request on the same property replaces a transfer that never finished.
    m_transfers.removeIf([&](const Transfer &transfer) {
        return transfer.requestor == request->requestor && transfer.property == property;
    });
    // Selects property changes (for deletions) and structure events (for destruction) on the
    // requestor; event masks are per client, so other clients' masks are untouched.
    watch(request->requestor);
    // INCR carries a lower bound of the size, capped at the largest uint32.
    const auto size = uint32_t(std::min<qsizetype>(offer->bytes.size(), std::numeric_limits<uint32_t>::max()));
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request->requestor, property, m_incr, 32, 1, &size);
    answer(request, property);
    // The transfer starts with nothing sent; the first piece goes out once the reader deletes the
    // INCR property.
    Transfer transfer;
    transfer.requestor = request->requestor;
    transfer.property = property;
    transfer.type = offer->replyType;
    transfer.bytes = offer->bytes;
    transfer.idle = QDeadlineTimer(X11ClipboardOwner::kPieceTimeout);
    m_transfers.append(transfer);
    m_stallCheck->start();
}

void X11ClipboardOwnerWorker::sendNextPiece(Transfer &transfer)
{
    // With P as kPieceBytes and 2.5 P of content, pieces of P, P and 0.5 P follow, then a
    // zero-length one.
    const qsizetype length = std::min(X11ClipboardOwner::kPieceBytes, transfer.bytes.size() - transfer.sent);
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, transfer.requestor, transfer.property, transfer.type, 8,
                        uint32_t(length), transfer.bytes.constData() + transfer.sent);
    transfer.sent += length;
    // Only the zero-length piece sets endSent; its deletion then ends the transfer.
    transfer.endSent = length == 0;
    transfer.idle = QDeadlineTimer(X11ClipboardOwner::kPieceTimeout);
}

void X11ClipboardOwnerWorker::watch(xcb_window_t requestor)
{
    const uint32_t events[] = {XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_change_window_attributes(m_connection, requestor, XCB_CW_EVENT_MASK, events);
}

void X11ClipboardOwnerWorker::unwatch(xcb_window_t requestor)
{
    // Another transfer to the same requestor still needs its events.
    const bool stillServed = std::any_of(m_transfers.cbegin(), m_transfers.cend(),
                                         [&](const Transfer &transfer) { return transfer.requestor == requestor; });
    if (stillServed)
        return;
    // A mask of 0 stops that window's events to this connection.
    const uint32_t none[] = {0};
    xcb_change_window_attributes(m_connection, requestor, XCB_CW_EVENT_MASK, none);
}

void X11ClipboardOwnerWorker::dropStalledTransfers()
{
    QList<xcb_window_t> dropped;
    m_transfers.removeIf([&](const Transfer &transfer) {
        if (!transfer.idle.hasExpired())
            return false;
        // Each stalled transfer is removed first, so unwatch() below sees only the transfers that
        // remain.
        dropped.append(transfer.requestor);
        return true;
    });
    for (const xcb_window_t requestor : std::as_const(dropped)) {
        qCWarning(lcClipboardOwner).noquote()
            << QStringLiteral("An application stopped taking a large paste from the clipboard for %1 ms; it was "
                              "given up")
                   .arg(X11ClipboardOwner::kPieceTimeout.count());
        unwatch(requestor);
    }
    // Run from the timer rather than readEvents(), so this flushes its own mask changes.
    xcb_flush(m_connection);
    if (m_transfers.isEmpty())
        m_stallCheck->stop();
}

X11ClipboardOwner::X11ClipboardOwner(QObject *parent) : QObject(parent)
{
    m_thread.setObjectName(QStringLiteral("ClipboardOwner"));
    // Off xcb nothing is started: m_worker stays null and m_valid false, so take() refuses.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const std::optional<X11Connection> x11 = openX11Connection();
    if (!x11) {
        qCWarning(lcClipboardOwner) << "Cannot open a connection to the X server: nothing can be put on the clipboard";
        return;
    }
    m_worker = new X11ClipboardOwnerWorker(x11->connection, x11->root);
    // The DirectConnection to finished deletes the worker on its own thread, after its event loop
    // has stopped.
    m_worker->moveToThread(&m_thread);
    // The worker ends with its thread, on that thread (see X11ClipboardReader).
    connect(
        &m_thread, &QThread::finished, &m_thread, [worker = m_worker] { delete worker; }, Qt::DirectConnection);
    m_thread.start();
    QMetaObject::invokeMethod(
        m_worker, [this] { m_window = m_worker->initialise(); }, Qt::BlockingQueuedConnection);
    m_valid = m_window != 0;
    if (!m_valid)
        qCWarning(lcClipboardOwner) << "Cannot make a clipboard owner on the X server";
}

X11ClipboardOwner::~X11ClipboardOwner()
{
    if (!m_worker)
        return;
    // quit() ends the event loop, finished deletes the worker, and wait() keeps this object alive
    // until that is done.
    m_thread.quit();
    m_thread.wait();
}

bool X11ClipboardOwner::take(const ClipboardContent &content, Selection selection, QString *failure)
{
    QString why;
    bool taken = false;
    if (!m_valid)
        why = QStringLiteral("there is no X display");
    else
        QMetaObject::invokeMethod(
            m_worker, [&] { taken = m_worker->take(content, selection, why); }, Qt::BlockingQueuedConnection);
    // The failure text is optional and stays empty on success.
    if (failure)
        *failure = why;
    return taken;
}

} // namespace platform
