#include "platform/X11Workspace.h"

#include "platform/FileIcons.h"
#include "platform/X11Connection.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QLocale>
#include <QSocketNotifier>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

constexpr int kIconSize = 64;
// _NET_WM_ICON is read up to this many 32-bit values (16 MiB): enough for a 1024 px icon set.
constexpr quint32 kMaxIconLongs = 4 * 1024 * 1024;
constexpr qsizetype kMaxCachedApplications = 128;

const char *const kAtomNames[] = {"_NET_ACTIVE_WINDOW", "_NET_WM_PID", "_NET_WM_ICON", "_NET_CLIENT_LIST",
                                  "_NET_CLIENT_LIST_STACKING"};
// Client lists are read up to this many windows.
constexpr quint32 kMaxClientWindows = 4096;

QImage iconFromTheme(const QString &name)
{
    // QIcon draws only with a GUI application.
    if (name.isEmpty() || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return {};
    if (name.startsWith(QLatin1Char('/')))
        return FileIcons::imageOfIconFile(name, kIconSize);
    const QIcon icon = QIcon::fromTheme(name);
    if (icon.isNull())
        return {};
    return icon.pixmap(kIconSize, kIconSize).toImage();
}

} // namespace

QString RunningApplication::identityKey() const
{
    return QStringLiteral("%1\n%2\n%3").arg(processId).arg(bundleIdentifier, windowClass);
}

bool RunningApplication::isThisProgram() const
{
    return bundleIdentifier == QLatin1String(Workspace::kOwnInstanceName) ||
           windowClass == QLatin1String(Workspace::kOwnClassName) ||
           localizedName == QLatin1String(Workspace::kOwnClassName) ||
           (processId != 0 && processId == QCoreApplication::applicationPid());
}

std::optional<quint32> Workspace::windowToActivate(const RunningApplication &application)
{
    if (application.window == 0)
        return std::nullopt;
    return application.window;
}

std::optional<RunningApplication> Workspace::applicationOf(quint32)
{
    return std::nullopt;
}

Workspace &Workspace::shared()
{
    static X11Workspace *const instance = [] {
        auto *workspace = new X11Workspace(nullptr);
        if (QCoreApplication *application = QCoreApplication::instance())
            workspace->moveToThread(application->thread());
        return workspace;
    }();
    return *instance;
}

X11Workspace::X11Workspace(QObject *parent, DesktopEntryIndex *desktopEntries)
    : Workspace(parent), m_desktopEntries(desktopEntries ? desktopEntries : &DesktopEntryIndex::shared())
{
    qRegisterMetaType<platform::RunningApplication>();
    // Applications described before the entries were read (or changed) are named afresh.
    connect(m_desktopEntries, &DesktopEntryIndex::updated, this, [this] { m_cache.clear(); });
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    const std::optional<X11Connection> x11 = openX11Connection();
    if (!x11)
        return;
    m_connection = x11->connection;
    m_root = x11->root;

    xcb_intern_atom_cookie_t cookies[AtomCount];
    for (int i = 0; i < AtomCount; ++i)
        cookies[i] = xcb_intern_atom(m_connection, 0, std::strlen(kAtomNames[i]), kAtomNames[i]);
    for (int i = 0; i < AtomCount; ++i) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(m_connection, cookies[i], nullptr);
        m_atoms[i] = reply ? reply->atom : quint32(XCB_ATOM_NONE);
        std::free(reply);
    }

    // A connection of our own: its root event mask does not disturb Qt's.
    const quint32 mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);

    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11Workspace::processEvents);
    m_activeKey = [this] {
        const std::optional<RunningApplication> application = frontmostApplication();
        m_activeWindow = application ? application->window : 0;
        return application ? application->identityKey() : QString();
    }();
}

X11Workspace::~X11Workspace()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

void X11Workspace::scheduleEventProcessing()
{
    // Replies read from the socket may have brought events along, which the notifier will not
    // report again.
    if (m_processingScheduled || !m_connection)
        return;
    m_processingScheduled = true;
    QTimer::singleShot(0, this, &X11Workspace::processEvents);
}

void X11Workspace::processEvents()
{
    m_processingScheduled = false;
    if (!m_connection)
        return;
    bool activeChanged = false;
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
        if ((event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY) {
            const auto *notify = reinterpret_cast<xcb_property_notify_event_t *>(event);
            if (notify->window == m_root && notify->atom == m_atoms[NetActiveWindow])
                activeChanged = true;
        }
        std::free(event);
    }
    if (xcb_connection_has_error(m_connection)) {
        // The display went away: nothing more to watch.
        m_notifier->setEnabled(false);
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        return;
    }
    if (activeChanged)
        activeWindowChanged();
}

void X11Workspace::activeWindowChanged()
{
    const quint32 window = activeWindow();
    if (window == 0) {
        m_activeKey.clear();
        m_activeWindow = 0;
        return;
    }
    const std::optional<RunningApplication> application = describe(window);
    if (!application)
        return;
    // What is active now is read afresh each time: a window id the X server handed out again
    // (a program closed and started anew gets its old id back) names another application.
    const QString key = application->identityKey();
    if (window != m_activeWindow || key != m_activeKey)
        emit windowActivated(*application);
    m_activeWindow = window;
    if (key == m_activeKey)
        return;
    m_activeKey = key;
    emit applicationActivated(*application);
}

QByteArray X11Workspace::property(quint32 window, quint32 atom, quint32 type, quint32 maxLongs)
{
    if (!m_connection || atom == XCB_ATOM_NONE)
        return {};
    const xcb_get_property_cookie_t cookie = xcb_get_property(m_connection, 0, window, atom, type, 0, maxLongs);
    xcb_generic_error_t *error = nullptr;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(m_connection, cookie, &error);
    std::free(error);
    // Also after a read of "no window active": the change that follows it may have come with
    // the reply, and would otherwise wait for some later change of the desktop.
    scheduleEventProcessing();
    if (!reply)
        return {};
    QByteArray bytes;
    if (reply->type == type) {
        const int length = xcb_get_property_value_length(reply);
        if (length > 0)
            bytes = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)), length);
    }
    std::free(reply);
    return bytes;
}

quint32 X11Workspace::activeWindow()
{
    const QByteArray value = property(m_root, m_atoms[NetActiveWindow], XCB_ATOM_WINDOW, 1);
    if (value.size() < int(sizeof(quint32)))
        return 0;
    quint32 window = 0;
    std::memcpy(&window, value.constData(), sizeof window);
    return window;
}

std::optional<RunningApplication> X11Workspace::frontmostApplication()
{
    if (!m_connection)
        return std::nullopt;
    const quint32 window = activeWindow();
    std::optional<RunningApplication> application;
    if (window != 0)
        application = describe(window);
    return application;
}

namespace {
void readIdentity(RunningApplication &application, const QByteArray &wmClass, const QByteArray &pid)
{
    const QList<QByteArray> parts = wmClass.split('\0');
    application.bundleIdentifier = QString::fromLocal8Bit(parts.value(0));
    application.windowClass = QString::fromLocal8Bit(parts.value(1));
    if (pid.size() == int(sizeof(quint32))) {
        quint32 value = 0;
        std::memcpy(&value, pid.constData(), sizeof value);
        application.processId = value;
    }
}
} // namespace

RunningApplication X11Workspace::identityOf(quint32 window)
{
    RunningApplication application;
    application.window = window;
    readIdentity(application, property(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 256),
                 property(window, m_atoms[NetWmPid], XCB_ATOM_CARDINAL, 1));
    return application;
}

QList<quint32> X11Workspace::clientWindowsBottomToTop()
{
    QByteArray list = property(m_root, m_atoms[NetClientListStacking], XCB_ATOM_WINDOW, kMaxClientWindows);
    if (list.isEmpty())
        list = property(m_root, m_atoms[NetClientList], XCB_ATOM_WINDOW, kMaxClientWindows);
    QList<quint32> windows(list.size() / qsizetype(sizeof(quint32)));
    std::memcpy(windows.data(), list.constData(), windows.size() * sizeof(quint32));
    return windows;
}

std::optional<quint32> X11Workspace::windowToActivate(const RunningApplication &application)
{
    if (!m_connection)
        return std::nullopt;
    const QList<quint32> windows = clientWindowsBottomToTop();
    const QString key = application.identityKey();
    // A window id can be reused by another client once its window is gone, so the window must
    // still belong to the same application: the same process, where the window names one, as
    // a window may rename its class after it showed (LibreOffice names each new window anew).
    if (application.window != 0 && windows.contains(application.window)) {
        const RunningApplication now = identityOf(application.window);
        if (application.processId != 0 ? now.processId == application.processId : now.identityKey() == key)
            return application.window;
    }
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        if (identityOf(*it).identityKey() == key)
            return *it;
    }
    return std::nullopt;
}

std::optional<RunningApplication> X11Workspace::applicationOf(quint32 window)
{
    if (!m_connection || window == 0)
        return std::nullopt;
    return describe(window);
}

std::optional<RunningApplication> X11Workspace::describe(quint32 window)
{
    RunningApplication application = identityOf(window);

    const QString key = application.identityKey();
    const auto cached = m_cache.constFind(key);
    if (cached != m_cache.constEnd()) {
        RunningApplication known = *cached;
        known.window = window;
        return known;
    }

    QString desktopIcon;
    if (const std::optional<DesktopEntries::Entry> entry =
            m_desktopEntries->find(application.bundleIdentifier, application.windowClass)) {
        application.localizedName = entry->localizedName(QLocale().name());
        desktopIcon = entry->icon;
    } else {
        application.localizedName = application.windowClass;
    }

    const QByteArray icon = property(window, m_atoms[NetWmIcon], XCB_ATOM_CARDINAL, kMaxIconLongs);
    application.icon = iconNearest(reinterpret_cast<const quint32 *>(icon.constData()),
                                   icon.size() / qsizetype(sizeof(quint32)), kIconSize);
    if (application.icon.isNull())
        application.icon = iconFromTheme(desktopIcon);

    if (m_cache.size() >= kMaxCachedApplications)
        m_cache.clear();
    m_cache.insert(key, application);
    return application;
}

QImage X11Workspace::iconNearest(const quint32 *data, qsizetype count, int size)
{
    qsizetype best = -1;
    quint32 bestWidth = 0;
    quint32 bestHeight = 0;
    qint64 bestDistance = 0;
    qsizetype offset = 0;
    while (offset + 2 <= count) {
        const quint32 width = data[offset];
        const quint32 height = data[offset + 1];
        if (width == 0 || height == 0 || width > 4096 || height > 4096)
            break;
        const qint64 pixels = qint64(width) * height;
        if (offset + 2 + pixels > count)
            break;
        const qint64 distance = std::abs(qint64(std::max(width, height)) - size);
        if (best < 0 || distance < bestDistance ||
            (distance == bestDistance && std::max(width, height) > std::max(bestWidth, bestHeight))) {
            best = offset;
            bestWidth = width;
            bestHeight = height;
            bestDistance = distance;
        }
        offset += 2 + pixels;
    }
    if (best < 0)
        return {};
    QImage image(int(bestWidth), int(bestHeight), QImage::Format_ARGB32);
    const quint32 *pixels = data + best + 2;
    for (quint32 y = 0; y < bestHeight; ++y)
        std::memcpy(image.scanLine(int(y)), pixels + qsizetype(y) * bestWidth, bestWidth * sizeof(quint32));
    return image;
}

bool X11Workspace::activateWindow(quint32 window, quint32 timestamp)
{
    if (!m_connection || window == 0)
        return false;
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = m_atoms[NetActiveWindow];
    event.data.data32[0] = 2; // a request on the user's behalf
    event.data.data32[1] = timestamp;
    event.data.data32[2] = activeWindow();
    xcb_send_event(m_connection, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(m_connection);
    return !xcb_connection_has_error(m_connection);
}

} // namespace platform
