#pragma once

#include <QColor>
#include <QObject>

#include <optional>

namespace platform {

// The colour an XEmbed system tray asks its icons to draw in: the foreground of the property
// _NET_SYSTEM_TRAY_COLORS on the window that owns the tray selection _NET_SYSTEM_TRAY_S<screen>.
// Followed as the tray sets or changes it and as trays come and go. Main thread.
class TrayColors : public QObject {
    Q_OBJECT
public:
    // The process-wide watcher, made on first use.
    static TrayColors &shared();

    // None while no tray runs, the tray sets no colours, or the program does not run on X11.
    std::optional<QColor> foreground() const { return m_foreground; }

signals:
    void foregroundChanged();

private:
    TrayColors();
    // Watches the tray now owning the selection and reads its colours.
    void followOwner();
    void readColors();

    quint32 m_selection = 0;
    quint32 m_colorsAtom = 0;
    quint32 m_owner = 0;
    std::optional<QColor> m_foreground;
};

} // namespace platform
