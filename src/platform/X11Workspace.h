#pragma once

#include "platform/DesktopEntries.h"
#include "platform/Workspace.h"

#include <QHash>

#include <array>

class QSocketNotifier;
struct xcb_connection_t;

namespace platform {

// The Workspace on X11: a connection of its own to the display watches _NET_ACTIVE_WINDOW on
// the root window and describes the active window's client from WM_CLASS, _NET_WM_PID,
// _NET_WM_ICON and the .desktop entries. Without a display it reports nothing.
class X11Workspace : public Workspace {
    Q_OBJECT
public:
    // Connects to $DISPLAY. Applications are named from `desktopEntries` (the shared index
    // when none is given).
    explicit X11Workspace(QObject *parent = nullptr, DesktopEntryIndex *desktopEntries = nullptr);
    ~X11Workspace() override;

    bool isConnected() const { return m_connection != nullptr; }

    std::optional<RunningApplication> frontmostApplication() override;
    bool activateWindow(quint32 window, quint32 timestamp = 0) override;
    std::optional<quint32> windowToActivate(const RunningApplication &application) override;
    std::optional<RunningApplication> applicationOf(quint32 window) override;

    // The icon of a _NET_WM_ICON value (width, height, ARGB pixels, repeated) whose size is
    // nearest to `size` (the larger one on a tie); null when the value holds no whole icon.
    static QImage iconNearest(const quint32 *data, qsizetype count, int size);

private:
    enum Atom { NetActiveWindow, NetWmPid, NetWmIcon, NetClientList, NetClientListStacking, AtomCount };

    void processEvents();
    void scheduleEventProcessing();
    void activeWindowChanged();
    quint32 activeWindow();
    std::optional<RunningApplication> describe(quint32 window);
    // `window` named by its WM_CLASS and process only.
    RunningApplication identityOf(quint32 window);
    QList<quint32> clientWindowsBottomToTop();
    QByteArray property(quint32 window, quint32 atom, quint32 type, quint32 maxLongs);

    xcb_connection_t *m_connection = nullptr;
    quint32 m_root = 0;
    std::array<quint32, AtomCount> m_atoms{};
    QSocketNotifier *m_notifier = nullptr;
    bool m_processingScheduled = false;
    QString m_activeKey;
    quint32 m_activeWindow = 0;
    QHash<QString, RunningApplication> m_cache;
    DesktopEntryIndex *m_desktopEntries;
};

} // namespace platform
