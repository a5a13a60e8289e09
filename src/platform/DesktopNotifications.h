#pragma once

#include <QString>

namespace platform {

// Tells the user something outside the program's windows: a desktop notification through
// the session bus's org.freedesktop.Notifications service. Without one, a warning is logged
// once and nothing is shown. Main thread only.
class DesktopNotifications {
public:
    static inline const QString kService = QStringLiteral("org.freedesktop.Notifications");

    // Posts one notification from "Quellbox" with this summary and body; returns at once.
    static void show(const QString &summary, const QString &body);
};

} // namespace platform
