#include "platform/X11ClipboardReader.h"

#include "platform/X11Connection.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QStringDecoder>
#include <QTimer>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <poll.h>

Q_LOGGING_CATEGORY(lcClipboardReader, "me.kelmor.quellbox.Clipboard", QtInfoMsg)

namespace platform {

namespace {

const QString kUriListType = QStringLiteral("text/uri-list");
const QString kGnomeCopiedFilesType = QStringLiteral("x-special/gnome-copied-files");
const QString kPngType = QStringLiteral("image/png");
const QString kPasswordManagerHintType = QStringLiteral("x-kde-passwordManagerHint");
const QString kConcealedType = QStringLiteral("org.nspasteboard.ConcealedType");
const QString kTransientType = QStringLiteral("org.nspasteboard.TransientType");
// Plain-text targets in the order we prefer them.
const QStringList kTextTypes = {QStringLiteral("text/plain;charset=utf-8"), QStringLiteral("UTF8_STRING"),
                                QStringLiteral("text/plain"), QStringLiteral("STRING"), QStringLiteral("TEXT")};
// Asked for in pieces of this many 32-bit units (16 MiB).
constexpr uint32_t kPropertyChunkUnits = 4 * 1024 * 1024;
// An incremental transfer's announced size is trusted this far when making room for it.
constexpr quint32 kMaxReservedBytes = 256 * 1024 * 1024;
// Client lists are read up to this many windows when naming an owner.
constexpr uint32_t kMaxClientWindows = 4096;

enum class TextEncoding { Utf8, Latin1 };

// The encoding a text reply of this type is in; nothing for a type that holds no text we read.
std::optional<TextEncoding> textEncodingOf(const QString &replyType)
{
    if (replyType == QLatin1String("STRING"))
        return TextEncoding::Latin1;
    if (replyType == QLatin1String("UTF8_STRING") ||
        replyType.compare(QLatin1String("text/plain;charset=utf-8"), Qt::CaseInsensitive) == 0 ||
        replyType == QLatin1String("text/plain"))
        return TextEncoding::Utf8;
    return std::nullopt;
}

// Whether `bytes` decode in `encoding`: valid UTF-8, or Latin-1 text as STRING may hold it
// (printable characters, tabs and line breaks; no other control characters).
bool isText(const QByteArray &bytes, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // Decoded when made into a string: only then is an error known.
        const QString decoded = decoder.decode(bytes);
        Q_UNUSED(decoded);
        return !decoder.hasError();
    }
    return std::none_of(bytes.cbegin(), bytes.cend(), [](char byte) {
        const auto value = static_cast<unsigned char>(byte);
        return (value < 0x20 && (value < 0x09 || value > 0x0d)) || value == 0x7f;
    });
}

struct FreeDeleter {
    void operator()(void *pointer) const { std::free(pointer); }
};
template <typename T> using XcbReply = std::unique_ptr<T, FreeDeleter>;
using XcbEvent = std::unique_ptr<xcb_generic_event_t, FreeDeleter>;

} // namespace

// Lives on the reader's thread; everything below runs there.
class X11ClipboardReaderWorker : public QObject {
public:
    X11ClipboardReaderWorker(X11ClipboardReader *facade, xcb_connection_t *connection, xcb_window_t root,
                             std::chrono::milliseconds readTimeout, qint64 maxPayloadBytes,
                             std::chrono::milliseconds transferDeadline)
        : m_facade(facade), m_connection(connection), m_root(root), m_readTimeoutMs(readTimeout.count()),
          m_maxPayloadBytes(maxPayloadBytes), m_transferDeadline(transferDeadline)
    {
    }

    ~X11ClipboardReaderWorker() override { xcb_disconnect(m_connection); }

    // Sets up the connection's window, atoms and event selections; false when it cannot.
    bool initialise();
    void read(quint64 serial, const X11ClipboardReader::Done &done);
    void requestStop() { m_stopping = true; }
    void setReadTimeout(std::chrono::milliseconds timeout) { m_readTimeoutMs = timeout.count(); }

private:
    enum class Answer { Ok, Refused, TooLarge, TimedOut, Interrupted, Broken, OutOfTurn };
    struct Property {
        xcb_atom_t type = XCB_NONE;
        QByteArray bytes;
        // TooLarge: the size known when the transfer stopped (the owner's, or at least this).
        qint64 oversizedBytes = 0;
        bool oversizedIsExact = true;
    };

    xcb_atom_t intern(const char *name);
    QString atomName(xcb_atom_t atom);
    void readEvents();
    void handleEvent(const xcb_generic_event_t *event);
    void noteOwner(xcb_window_t owner, xcb_timestamp_t time);
    void lookAtOwner();
    xcb_window_t currentOwner();
    // The owner for the log: its window class (or that of a top-level window of the same
    // client) in quotes, else its window id.
    QString describeOwner(xcb_window_t owner);
    QString windowClass(xcb_window_t window);

    ClipboardOffer readOffer(xcb_timestamp_t time);
    // Asks the owner to put `target` on the requestor window and reads it, incremental
    // transfers too; TooLarge (with nothing kept) as soon as it is known to pass `limit` bytes.
    Answer convert(xcb_atom_t target, xcb_timestamp_t time, qint64 limit, Property &result, QString &failure);
    // Reads a property of the requestor window: Ok, TooLarge when it holds more than `limit`
    // bytes (then nothing of it is fetched), or Broken.
    Answer readProperty(xcb_atom_t property, qint64 limit, Property &result);
    // Waits for an event that `match` takes, handling the others; nothing when the time-out or
    // the read's deadline passed or the read was interrupted (see isInterrupted()).
    XcbEvent waitFor(const std::function<bool(const xcb_generic_event_t *)> &match, Answer &why);
    bool isInterrupted() const;

    X11ClipboardReader *m_facade;
    xcb_connection_t *m_connection;
    xcb_window_t m_root;
    // Set from another thread by setReadTimeout(); read at every wait.
    std::atomic<std::chrono::milliseconds::rep> m_readTimeoutMs;
    qint64 m_maxPayloadBytes;
    std::chrono::milliseconds m_transferDeadline;
    std::atomic<bool> m_stopping{false};
    // Told of the clipboard's owners.
    xcb_window_t m_window = XCB_NONE;
    // Receives the data, a new one for each read: a transfer given up (too large, too slow,
    // superseded) ends with its window, so its owner can never write into a later read.
    xcb_window_t m_requestor = XCB_NONE;
    uint8_t m_xfixesEventBase = 0;
    bool m_hasXFixes = false;
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_fallback = nullptr;
    QHash<xcb_atom_t, QString> m_atomNames;
    xcb_atom_t m_clipboard = XCB_NONE, m_targets = XCB_NONE, m_incr = XCB_NONE, m_property = XCB_NONE;

    xcb_window_t m_lastOwner = XCB_NONE;
    xcb_timestamp_t m_lastOwnerTime = XCB_CURRENT_TIME;
    quint64 m_serial = 0;

    // The read under way.
    struct Job {
        quint64 serial = 0;
        xcb_window_t owner = XCB_NONE;
        bool ownerGone = false;
        QDeadlineTimer deadline;
    };
    std::optional<Job> m_job;
};

bool X11ClipboardReaderWorker::initialise()
{
    m_clipboard = intern("CLIPBOARD");
    m_targets = intern("TARGETS");
    m_incr = intern("INCR");
    m_property = intern("QUELLBOX_CLIPBOARD");
    if (!m_clipboard || !m_targets || !m_incr || !m_property)
        return false;

    m_window = xcb_generate_id(m_connection);
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, m_root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);

    const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(m_connection, &xcb_xfixes_id);
    if (xfixes && xfixes->present) {
        XcbReply<xcb_xfixes_query_version_reply_t> version(xcb_xfixes_query_version_reply(
            m_connection, xcb_xfixes_query_version(m_connection, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
            nullptr));
        if (version && version->major_version >= 1) {
            m_hasXFixes = true;
            m_xfixesEventBase = xfixes->first_event;
            xcb_xfixes_select_selection_input(m_connection, m_window, m_clipboard,
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                                  XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                                  XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        }
    }
    m_lastOwner = currentOwner();

    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { readEvents(); });
    // The thread sleeps while the server reports every new owner; only without XFixes does it
    // look at the owner itself.
    if (!m_hasXFixes) {
        qCWarning(lcClipboardReader) << "The X server reports no clipboard owners (no XFixes); looking every"
                                     << X11ClipboardReader::kFallbackInterval.count() << "ms instead";
        m_fallback = new QTimer(this);
        m_fallback->setInterval(X11ClipboardReader::kFallbackInterval);
        connect(m_fallback, &QTimer::timeout, this, [this] { lookAtOwner(); });
        m_fallback->start();
    }
    xcb_flush(m_connection);
    return !xcb_connection_has_error(m_connection);
}

xcb_atom_t X11ClipboardReaderWorker::intern(const char *name)
{
    XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, false, uint16_t(std::strlen(name)), name), nullptr));
    if (!reply)
        return XCB_NONE;
    m_atomNames.insert(reply->atom, QString::fromLatin1(name));
    return reply->atom;
}

QString X11ClipboardReaderWorker::atomName(xcb_atom_t atom)
{
    const auto known = m_atomNames.constFind(atom);
    if (known != m_atomNames.constEnd())
        return *known;
    XcbReply<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(m_connection, xcb_get_atom_name(m_connection, atom), nullptr));
    QString name;
    if (reply)
        name = QString::fromLatin1(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
    m_atomNames.insert(atom, name);
    return name;
}

xcb_window_t X11ClipboardReaderWorker::currentOwner()
{
    XcbReply<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, m_clipboard), nullptr));
    return reply ? reply->owner : XCB_NONE;
}

void X11ClipboardReaderWorker::readEvents()
{
    while (XcbEvent event{xcb_poll_for_event(m_connection)})
        handleEvent(event.get());
    // A broken connection stays readable forever; stop listening rather than spin.
    if (xcb_connection_has_error(m_connection)) {
        m_notifier->setEnabled(false);
        if (m_fallback)
            m_fallback->stop();
    }
}

void X11ClipboardReaderWorker::handleEvent(const xcb_generic_event_t *event)
{
    const uint8_t type = event->response_type & 0x7f;
    if (m_hasXFixes && type == m_xfixesEventBase + XCB_XFIXES_SELECTION_NOTIFY) {
        const auto *notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t *>(event);
        if (notify->selection == m_clipboard)
            noteOwner(notify->owner, notify->selection_timestamp);
    } else if (type == XCB_DESTROY_NOTIFY) {
        const auto *destroyed = reinterpret_cast<const xcb_destroy_notify_event_t *>(event);
        if (m_job && destroyed->window == m_job->owner)
            m_job->ownerGone = true;
    }
    // Anything else (a late answer of a read given up, our own property changes) is stale.
}

void X11ClipboardReaderWorker::noteOwner(xcb_window_t owner, xcb_timestamp_t time)
{
    m_lastOwner = owner;
    m_lastOwnerTime = time;
    emit m_facade->ownerChanged(owner, ++m_serial);
}

QString X11ClipboardReaderWorker::windowClass(xcb_window_t window)
{
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, false, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64),
        nullptr));
    if (!reply || reply->type != XCB_ATOM_STRING)
        return {};
    // "instance\0class\0": the class names the application.
    const QList<QByteArray> parts = QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                                               xcb_get_property_value_length(reply.get()))
                                        .split('\0');
    return QString::fromLocal8Bit(parts.value(1).isEmpty() ? parts.value(0) : parts.value(1));
}

QString X11ClipboardReaderWorker::describeOwner(xcb_window_t owner)
{
    QString name = windowClass(owner);
    // Owners are mostly hidden windows without a class: a top-level window the same client
    // made names the application.
    const uint32_t mask = xcb_get_setup(m_connection)->resource_id_mask;
    if (name.isEmpty() && mask != 0) {
        const xcb_atom_t clientList = intern("_NET_CLIENT_LIST");
        XcbReply<xcb_get_property_reply_t> list(xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, false, m_root, clientList, XCB_ATOM_WINDOW, 0, kMaxClientWindows), nullptr));
        if (list && list->type == XCB_ATOM_WINDOW) {
            const auto *windows = static_cast<const xcb_window_t *>(xcb_get_property_value(list.get()));
            const int count = xcb_get_property_value_length(list.get()) / int(sizeof(xcb_window_t));
            for (int i = 0; i < count && name.isEmpty(); ++i) {
                if ((windows[i] & ~mask) == (owner & ~mask))
                    name = windowClass(windows[i]);
            }
        }
    }
    if (name.isEmpty())
        return QStringLiteral("window 0x%1").arg(owner, 0, 16);
    return QLatin1Char('"') + name + QLatin1Char('"');
}

void X11ClipboardReaderWorker::lookAtOwner()
{
    const xcb_window_t owner = currentOwner();
    // A report of the server that came in meanwhile goes first: it already names this owner.
    while (XcbEvent event{xcb_poll_for_queued_event(m_connection)})
        handleEvent(event.get());
    if (owner != m_lastOwner)
        noteOwner(owner, XCB_CURRENT_TIME);
}

void X11ClipboardReaderWorker::read(quint64 serial, const X11ClipboardReader::Done &done)
{
    // Reports already queued may make this change old news.
    while (XcbEvent event{xcb_poll_for_event(m_connection)})
        handleEvent(event.get());
    ClipboardOffer offer;
    if (serial < m_serial) {
        offer.status = ClipboardOffer::Status::Superseded;
        done(std::move(offer));
        return;
    }
    const xcb_window_t owner = currentOwner();
    if (owner == XCB_NONE) {
        offer.status = ClipboardOffer::Status::NoOwner;
        done(std::move(offer));
        return;
    }
    m_job = Job{serial, owner, false, QDeadlineTimer(m_transferDeadline)};
    // Told when the owner goes away mid-read, so a vanished owner costs no time-out.
    const uint32_t watch[] = {XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_change_window_attributes(m_connection, owner, XCB_CW_EVENT_MASK, watch);
    m_requestor = xcb_generate_id(m_connection);
    const uint32_t propertyChanges[] = {XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_requestor, m_root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, propertyChanges);
    offer = readOffer(serial == m_serial ? m_lastOwnerTime : XCB_CURRENT_TIME);
    if (offer.status == ClipboardOffer::Status::Failed || offer.status == ClipboardOffer::Status::TooLarge ||
        offer.oversized || !offer.refusedText.isEmpty() || offer.remoteFileEntries > 0)
        offer.owner = describeOwner(owner);
    // Whatever is left on it (a transfer stopped halfway) goes with it.
    xcb_destroy_window(m_connection, m_requestor);
    m_requestor = XCB_NONE;
    const uint32_t none[] = {0};
    xcb_change_window_attributes(m_connection, owner, XCB_CW_EVENT_MASK, none);
    xcb_flush(m_connection);
    m_job.reset();
    done(std::move(offer));
}

ClipboardOffer X11ClipboardReaderWorker::readOffer(xcb_timestamp_t time)
{
    ClipboardOffer offer;
    // The read ends early: superseded when a newer change interrupted it, else failed.
    const auto give = [&offer](Answer answer, const QString &failure) {
        const bool superseded = answer == Answer::Interrupted && failure.isEmpty();
        offer.status = superseded ? ClipboardOffer::Status::Superseded : ClipboardOffer::Status::Failed;
        offer.failure = failure;
        return offer;
    };

    Property targets;
    QString failure;
    Answer answer = convert(m_targets, time, ClipboardOffer::kMaxTypeListBytes, targets, failure);
    if (answer == Answer::TooLarge)
        failure = QStringLiteral("it offered more than %1 bytes of types").arg(ClipboardOffer::kMaxTypeListBytes);
    else if (answer == Answer::Refused)
        failure = QStringLiteral("it refused to name what it offers");
    if (answer != Answer::Ok)
        return give(answer, failure);
    const auto *atoms = reinterpret_cast<const xcb_atom_t *>(targets.bytes.constData());
    const qsizetype count = targets.bytes.size() / qsizetype(sizeof(xcb_atom_t));
    QHash<QString, xcb_atom_t> byName;
    for (qsizetype i = 0; i < count; ++i) {
        const QString name = atomName(atoms[i]);
        if (!name.isEmpty() && !byName.contains(name)) {
            byName.insert(name, atoms[i]);
            offer.types.append(name);
        }
    }
    offer.status = ClipboardOffer::Status::Read;

    // Fetches one offered type of at most `limit` bytes; false when the answer ends the
    // whole read.
    const auto fetch = [&](const QString &type, qint64 limit, Property &result) {
        answer = convert(byName.value(type), time, limit, result, failure);
        return answer == Answer::Ok || answer == Answer::Refused || answer == Answer::TooLarge;
    };
    const auto oversized = [](ClipboardOffer::Oversized::Kind kind, const Property &property, qint64 limit) {
        return ClipboardOffer::Oversized{kind, property.oversizedBytes, property.oversizedIsExact, limit};
    };

    if (offer.types.contains(kConcealedType) || offer.types.contains(kTransientType)) {
        offer.concealed = true;
        return offer;
    }
    if (offer.types.contains(kPasswordManagerHintType)) {
        Property hint;
        if (!fetch(kPasswordManagerHintType, ClipboardOffer::kMaxTypeListBytes, hint))
            return give(answer, failure);
        // No hint is that long: whether the copy is a secret cannot be told, so it is not kept.
        if (answer == Answer::TooLarge)
            return give(Answer::TooLarge, QStringLiteral("its password manager hint is larger than %1 bytes")
                                              .arg(ClipboardOffer::kMaxTypeListBytes));
        if (hint.bytes.trimmed() == QByteArrayLiteral("secret")) {
            offer.concealed = true;
            return offer;
        }
    }
    // File managers offer both lists; one that offers only GNOME's has it read instead.
    const QString fileListType = offer.types.contains(kUriListType)            ? kUriListType
                                 : offer.types.contains(kGnomeCopiedFilesType) ? kGnomeCopiedFilesType
                                                                               : QString();
    if (!fileListType.isEmpty()) {
        Property fileList;
        if (!fetch(fileListType, ClipboardOffer::kMaxFileListBytes, fileList))
            return give(answer, failure);
        if (answer == Answer::TooLarge) {
            offer.status = ClipboardOffer::Status::TooLarge;
            offer.oversized =
                oversized(ClipboardOffer::Oversized::Kind::FileList, fileList, ClipboardOffer::kMaxFileListBytes);
            return offer;
        }
        const FileUriList files =
            fileListType == kUriListType ? parseUriList(fileList.bytes) : parseGnomeCopiedFiles(fileList.bytes);
        offer.fileUrls = files.files;
        offer.remoteFileEntries = files.remoteEntries;
        if (!offer.fileUrls.isEmpty())
            return offer;
    }

    QString imageType;
    if (offer.types.contains(kPngType)) {
        imageType = kPngType;
    } else {
        const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
        for (const QString &type : std::as_const(offer.types)) {
            if (type.startsWith(QLatin1String("image/")) && readable.contains(type.toLatin1())) {
                imageType = type;
                break;
            }
        }
    }
    if (!imageType.isEmpty()) {
        Property image;
        if (!fetch(imageType, m_maxPayloadBytes, image))
            return give(answer, failure);
        // The text beside it is only there for an image that cannot be decoded: too large an
        // image is not stored, not exchanged for its text.
        if (answer == Answer::TooLarge) {
            offer.status = ClipboardOffer::Status::TooLarge;
            offer.oversized = oversized(ClipboardOffer::Oversized::Kind::Image, image, m_maxPayloadBytes);
            return offer;
        }
        if (!image.bytes.isEmpty()) {
            offer.image = std::move(image.bytes);
            offer.imageType = imageType;
        }
    }

    for (const QString &type : kTextTypes) {
        if (!offer.types.contains(type))
            continue;
        Property text;
        if (!fetch(type, m_maxPayloadBytes, text))
            return give(answer, failure);
        if (answer == Answer::Refused)
            continue;
        if (answer == Answer::TooLarge) {
            // Every text type holds the same text.
            if (offer.image.isEmpty())
                offer.status = ClipboardOffer::Status::TooLarge;
            offer.oversized = oversized(ClipboardOffer::Oversized::Kind::Text, text, m_maxPayloadBytes);
            break;
        }
        // Only text in the encoding its type names is text; anything else an owner sends in
        // its place (a picture, say) is no clip. Another text type may still hold the text.
        const QString replyType = text.type == XCB_NONE ? QStringLiteral("nothing") : atomName(text.type);
        const std::optional<TextEncoding> encoding = textEncodingOf(replyType);
        if (!encoding) {
            offer.refusedText = QStringLiteral("it answered %1 with %2").arg(type, replyType);
            continue;
        }
        if (!isText(text.bytes, *encoding)) {
            offer.refusedText =
                QStringLiteral("its %1 is not %2 text")
                    .arg(type, *encoding == TextEncoding::Latin1 ? QStringLiteral("Latin-1") : QStringLiteral("UTF-8"));
            continue;
        }
        offer.refusedText.clear();
        offer.textIsLatin1 = *encoding == TextEncoding::Latin1;
        offer.text = std::move(text.bytes);
        break;
    }
    return offer;
}

bool X11ClipboardReaderWorker::isInterrupted() const
{
    if (m_stopping || !m_job)
        return m_stopping;
    // Whatever the clipboard holds now is another change: a later request would get its data.
    return m_job->ownerGone || m_serial > m_job->serial;
}

XcbEvent X11ClipboardReaderWorker::waitFor(const std::function<bool(const xcb_generic_event_t *)> &match, Answer &why)
{
    xcb_flush(m_connection);
    QDeadlineTimer deadline(std::chrono::milliseconds(m_readTimeoutMs.load()));
    if (m_job && m_job->deadline < deadline)
        deadline = m_job->deadline;
    pollfd descriptor{xcb_get_file_descriptor(m_connection), POLLIN, 0};
    for (;;) {
        while (XcbEvent event{xcb_poll_for_event(m_connection)}) {
            if (match(event.get()))
                return event;
            handleEvent(event.get());
        }
        if (xcb_connection_has_error(m_connection)) {
            why = Answer::Broken;
            return nullptr;
        }
        if (isInterrupted()) {
            why = Answer::Interrupted;
            return nullptr;
        }
        const qint64 remaining = deadline.remainingTime();
        if (remaining <= 0) {
            why = Answer::TimedOut;
            return nullptr;
        }
        // Wakes now and then so a stop request is seen.
        ::poll(&descriptor, 1, int(std::min<qint64>(remaining, 200)));
    }
}

X11ClipboardReaderWorker::Answer X11ClipboardReaderWorker::convert(xcb_atom_t target, xcb_timestamp_t time,
                                                                   qint64 limit, Property &result, QString &failure)
{
    const QString targetName = atomName(target);
    // Why a wait ended without its event; empty when a newer owner (or quitting) cut it short.
    const auto failureOf = [this](Answer why, const QString &slowOwner) {
        if (why == Answer::TimedOut && m_job && m_job->deadline.hasExpired())
            return QStringLiteral("the owner took more than %1 ms over the whole transfer")
                .arg(m_transferDeadline.count());
        if (why == Answer::TimedOut)
            return slowOwner;
        if (why == Answer::Broken)
            return QStringLiteral("the connection to the X server broke");
        return m_job && m_job->ownerGone ? QStringLiteral("the owner went away") : QString();
    };
    xcb_delete_property(m_connection, m_requestor, m_property);
    xcb_convert_selection(m_connection, m_requestor, m_clipboard, target, m_property, time);

    Answer why = Answer::Ok;
    XcbEvent answer = waitFor(
        [&](const xcb_generic_event_t *event) {
            if ((event->response_type & 0x7f) != XCB_SELECTION_NOTIFY)
                return false;
            const auto *notify = reinterpret_cast<const xcb_selection_notify_event_t *>(event);
            // An answer to a read given up earlier names another time or target.
            return notify->requestor == m_requestor && notify->selection == m_clipboard && notify->target == target &&
                   notify->time == time;
        },
        why);
    if (!answer) {
        failure = failureOf(
            why,
            QStringLiteral("the owner did not answer for %1 within %2 ms").arg(targetName).arg(m_readTimeoutMs.load()));
        return why;
    }
    const auto *notify = reinterpret_cast<const xcb_selection_notify_event_t *>(answer.get());
    if (notify->property == XCB_NONE)
        return Answer::Refused;

    Property first;
    const Answer read = readProperty(m_property, limit, first);
    if (read == Answer::Broken) {
        failure = QStringLiteral("cannot read the answer for %1").arg(targetName);
        return Answer::Broken;
    }
    if (read == Answer::TooLarge || first.type != m_incr) {
        xcb_delete_property(m_connection, m_requestor, m_property);
        xcb_flush(m_connection);
        result = std::move(first);
        return read;
    }

    // Incremental: deleting the property asks for the next piece; an empty piece ends it. The
    // owner names (at least) the total size: over the bound, no piece is asked for (the
    // transfer ends with the requestor window). Otherwise one block of that size is made at
    // once, since growing it piece by piece leaves the whole size behind in this thread's heap.
    result = Property();
    quint32 announced = 0;
    if (first.bytes.size() >= qsizetype(sizeof(quint32))) {
        std::memcpy(&announced, first.bytes.constData(), sizeof announced);
        if (qint64(announced) > limit) {
            result.oversizedBytes = announced;
            return Answer::TooLarge;
        }
        result.bytes.reserve(qsizetype(std::min<quint32>(announced, kMaxReservedBytes)));
    }
    // Each piece must wait until the one before was taken: the server tells us of our own
    // delete before any piece the owner writes after it. A piece that comes before that (the
    // owner wrote again without waiting) may have overwritten one never read.
    const auto outOfTurn = [&] {
        failure = QStringLiteral("the owner sent pieces of %1 out of turn").arg(targetName);
        return Answer::OutOfTurn;
    };
    bool deleteSeen = false;
    bool ended = false;
    xcb_delete_property(m_connection, m_requestor, m_property);
    for (;;) {
        XcbEvent change = waitFor(
            [this](const xcb_generic_event_t *event) {
                if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                    return false;
                const auto *property = reinterpret_cast<const xcb_property_notify_event_t *>(event);
                return property->window == m_requestor && property->atom == m_property;
            },
            why);
        if (!change) {
            failure = failureOf(
                why,
                QStringLiteral("the owner stopped sending %1 for %2 ms").arg(targetName).arg(m_readTimeoutMs.load()));
            return why;
        }
        const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(change.get());
        if (notify->state == XCB_PROPERTY_DELETE) {
            deleteSeen = true;
            // The end was taken and nothing came after it: the transfer is whole.
            if (ended)
                break;
            continue;
        }
        if (!deleteSeen || ended)
            return outOfTurn();
        deleteSeen = false;
        Property chunk;
        const Answer chunkRead = readProperty(m_property, limit - result.bytes.size(), chunk);
        if (chunkRead == Answer::Broken) {
            failure = QStringLiteral("cannot read a piece of %1").arg(targetName);
            return Answer::Broken;
        }
        if (chunkRead == Answer::TooLarge) {
            // More than the owner named: what arrived is dropped, and no further piece is
            // asked for.
            const qint64 arrived = result.bytes.size() + chunk.oversizedBytes;
            result = Property();
            result.oversizedBytes = arrived;
            result.oversizedIsExact = false;
            return Answer::TooLarge;
        }
        // A piece announced and gone again before it could be read.
        if (chunk.type == XCB_NONE)
            return outOfTurn();
        xcb_delete_property(m_connection, m_requestor, m_property);
        if (chunk.bytes.isEmpty()) {
            // Wait for that delete too: a piece the owner wrote before it was sent out of turn.
            ended = true;
            continue;
        }
        if (result.bytes.isEmpty())
            result.type = chunk.type;
        // An owner that named too small a size: the block grows in place (reserve reallocates,
        // where append would copy it into a new one beside the old), and never past the bound.
        const qint64 needed = qint64(result.bytes.size()) + chunk.bytes.size();
        if (needed > result.bytes.capacity())
            result.bytes.reserve(qsizetype(std::min(limit, std::max(needed, 2 * qint64(result.bytes.capacity())))));
        result.bytes.append(chunk.bytes);
    }
    xcb_flush(m_connection);
    // The size the owner named is the least it sends: an end before that cut the transfer short.
    if (result.bytes.size() < qint64(announced)) {
        failure = QStringLiteral("the owner ended %1 after %2 of the %3 bytes it announced")
                      .arg(targetName)
                      .arg(result.bytes.size())
                      .arg(announced);
        result = Property();
        return Answer::OutOfTurn;
    }
    return Answer::Ok;
}

X11ClipboardReaderWorker::Answer X11ClipboardReaderWorker::readProperty(xcb_atom_t property, qint64 limit,
                                                                        Property &result)
{
    result = Property();
    // Its size first (a request for none of its bytes): the X server would send a property
    // of any size in one reply.
    XcbReply<xcb_get_property_reply_t> head(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, false, m_requestor, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0),
        nullptr));
    if (!head)
        return Answer::Broken;
    result.type = head->type;
    if (qint64(head->bytes_after) > limit) {
        result.oversizedBytes = head->bytes_after;
        return Answer::TooLarge;
    }
    result.bytes.reserve(qsizetype(head->bytes_after));
    uint32_t offset = 0;
    for (;;) {
        // Never more than one unit past the bound, should the owner add to it meanwhile.
        const qint64 room = limit - result.bytes.size();
        const auto units = uint32_t(std::min<qint64>(kPropertyChunkUnits, room / 4 + 1));
        XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, false, m_requestor, property, XCB_GET_PROPERTY_TYPE_ANY, offset, units),
            nullptr));
        if (!reply)
            return Answer::Broken;
        const int length = xcb_get_property_value_length(reply.get());
        if (length > room || (length == room && reply->bytes_after > 0)) {
            result.oversizedBytes = result.bytes.size() + length + qint64(reply->bytes_after);
            result.bytes = QByteArray();
            return Answer::TooLarge;
        }
        result.bytes.append(static_cast<const char *>(xcb_get_property_value(reply.get())), length);
        if (reply->bytes_after == 0)
            return Answer::Ok;
        // Offsets count 32-bit units; every piece but the last is a whole number of them.
        offset += uint32_t(length / 4);
    }
}

X11ClipboardReader::X11ClipboardReader(std::chrono::milliseconds readTimeout, qint64 maxPayloadBytes,
                                       std::chrono::milliseconds transferDeadline, QObject *parent)
    : QObject(parent)
{
    m_thread.setObjectName(QStringLiteral("ClipboardReader"));
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const std::optional<X11Connection> x11 = openX11Connection();
    if (!x11) {
        qCWarning(lcClipboardReader) << "Cannot open a connection to the X server: the clipboard is not watched";
        return;
    }
    m_worker =
        new X11ClipboardReaderWorker(this, x11->connection, x11->root, readTimeout, maxPayloadBytes, transferDeadline);
    m_worker->moveToThread(&m_thread);
    // The worker ends with its thread, on that thread, without waiting for an event: once a
    // QApplication is being destroyed (when the clipboard, and the pasteboard with it, goes) it
    // delivers none, so a deletion sent as one would never run.
    connect(
        &m_thread, &QThread::finished, &m_thread,
        [worker = m_worker] {
            // Reads still queued run first and end at once (the reader is stopping), each
            // calling its `done`.
            QCoreApplication::sendPostedEvents(worker, QEvent::MetaCall);
            delete worker;
        },
        Qt::DirectConnection);
    m_thread.start();
    QMetaObject::invokeMethod(
        m_worker, [this] { m_valid = m_worker->initialise(); }, Qt::BlockingQueuedConnection);
    if (!m_valid)
        qCWarning(lcClipboardReader) << "Cannot watch the clipboard on the X server";
}

void X11ClipboardReader::setReadTimeout(std::chrono::milliseconds timeout)
{
    if (m_worker)
        m_worker->setReadTimeout(timeout);
}

void X11ClipboardReader::stop()
{
    if (m_worker)
        m_worker->requestStop();
}

X11ClipboardReader::~X11ClipboardReader()
{
    if (!m_worker)
        return;
    m_worker->requestStop();
    // A read under way sees the stop within a fraction of a second; the thread then frees the
    // worker as it ends.
    m_thread.quit();
    m_thread.wait();
}

void X11ClipboardReader::read(quint64 serial, Done done)
{
    if (!m_worker || !m_valid) {
        ClipboardOffer offer;
        offer.failure = QStringLiteral("the clipboard cannot be read without an X display");
        done(std::move(offer));
        return;
    }
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, serial, done = std::move(done)] { worker->read(serial, done); },
        Qt::QueuedConnection);
}

} // namespace platform
