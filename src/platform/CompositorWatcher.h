#pragma once

#include <QObject>

namespace platform {

// Tells whether a compositing manager runs on the display: some client owns the selection
// _NET_WM_CM_S<screen>. Translucent windows and opacity fades only show while one does.
// Follows the owner as compositors start and stop.
class CompositorWatcher : public QObject {
    Q_OBJECT
public:
    // The process-wide watcher, made on first use (main thread only).
    static CompositorWatcher &shared();

    bool isActive() const { return m_active; }

signals:
    void activeChanged(bool active);

private:
    CompositorWatcher();
    void setActive(bool active);

    quint32 m_selection = 0;
    bool m_active = false;
};

} // namespace platform
