#pragma once

#include <QImage>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <optional>

namespace platform {

// One application as the desktop shows it: the client of a top-level window, named by its
// WM_CLASS and process.
struct RunningApplication {
    quint32 window = 0;       // the top-level client window it was seen through
    qint64 processId = 0;     // _NET_WM_PID; 0 when the window does not say
    QString localizedName;    // the .desktop entry's localised Name, else the WM_CLASS class; may be empty
    QString bundleIdentifier; // the WM_CLASS instance name; may be empty
    QString windowClass;      // the WM_CLASS class name; may be empty
    QImage icon;              // the window's icon nearest 64 px, else its .desktop icon; null when none

    // Tells applications apart: the same process and WM_CLASS is the same application.
    QString identityKey() const;
    // Whether this is Quellbox itself: its WM_CLASS instance or class, its name, or our process.
    bool isThisProgram() const;
};

// The desktop's view of applications: which one is front-most, and a signal each time another
// one becomes active. Main thread only.
class Workspace : public QObject {
    Q_OBJECT
public:
    static constexpr const char *kOwnInstanceName = "me.kelmor.quellbox";
    static constexpr const char *kOwnClassName = "Quellbox";

    // The X11 workspace of the program's display.
    static Workspace &shared();

    // The application of the active window; nothing when no window is active.
    virtual std::optional<RunningApplication> frontmostApplication() = 0;
    // Asks the window manager to activate `window` on the user's behalf (source indication 2),
    // with the time of the triggering event when there is one. False when it could not be asked.
    virtual bool activateWindow(quint32 window, quint32 timestamp = 0) = 0;
    // The window that brings `application` forward: the window it was seen through while that
    // is still one of its windows (the same process, whatever class or title the window has
    // taken since), else its top-most window. Nothing when it has none left.
    // This base version trusts the remembered window.
    virtual std::optional<quint32> windowToActivate(const RunningApplication &application);
    // The application of `window` as the window names it now; nothing when it cannot be read.
    // This base version knows no window.
    virtual std::optional<RunningApplication> applicationOf(quint32 window);

signals:
    // Another application became active (a second window of the same application does not count).
    void applicationActivated(const platform::RunningApplication &application);
    // A window became active, also one of the application that was already active; emitted
    // before applicationActivated.
    void windowActivated(const platform::RunningApplication &application);

protected:
    using QObject::QObject;
};

} // namespace platform

Q_DECLARE_METATYPE(platform::RunningApplication)
