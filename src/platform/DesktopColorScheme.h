#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

class QDBusVariant;

namespace platform {

// The desktop's light or dark preference as the XDG settings portal announces it (GNOME, KDE
// and others set the key "color-scheme" of the namespace "org.freedesktop.appearance"): read
// when made and whenever a portal appears on the session bus, and followed on its
// SettingChanged signal. Without a portal, or while it has no preference, the preference is
// NoPreference. Main thread only.
class DesktopColorScheme : public QObject {
    Q_OBJECT
public:
    // The portal's values: 0 no preference, 1 prefer dark, 2 prefer light.
    enum class Preference { NoPreference = 0, Dark = 1, Light = 2 };
    Q_ENUM(Preference)

    static inline const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
    static inline const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
    static inline const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
    static inline const QString kNamespace = QStringLiteral("org.freedesktop.appearance");
    static inline const QString kKey = QStringLiteral("color-scheme");

    // The process-wide one, on the session bus.
    static DesktopColorScheme *instance();

    explicit DesktopColorScheme(QObject *parent = nullptr);

    Preference preference() const { return m_preference; }

    // A value as the portal sends it (a number, possibly wrapped in variants); anything else,
    // or a number it does not define, is NoPreference.
    static Preference preferenceFromValue(const QVariant &value);

signals:
    void preferenceChanged();
    // The portal answered a read (with a value or an error), or none was there to answer.
    void readFinished();

private slots:
    void settingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value);

private:
    void read();
    void setPreference(Preference preference);

    Preference m_preference = Preference::NoPreference;
    // Counts the announcements, so a read answered after a newer announcement is dropped.
    quint64 m_announcements = 0;
};

} // namespace platform
