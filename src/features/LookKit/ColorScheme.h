#pragma once

#include "platform/DesktopColorScheme.h"

#include <QObject>
#include <QPalette>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// Whether the views draw in the dark scheme: the settings' `theme` "dark" or "light" forces
// it; any other value follows the desktop: its preference announced through the settings
// portal where it states one, else its palette, which counts as dark when its window colour is
// darker than its text colour. Views read `effectiveDark` wherever they pick a scheme.
//
// Once `followWithApplicationPalette()` ran, the application palette is built from the named
// colours of the effective scheme and follows it, so native menus, dialogs, their fields and
// buttons draw in the same scheme as the views. The desktop's own palette is kept apart from
// the one installed here: a palette anyone else installs, or one the desktop brings with a
// theme change, is the desktop's.
class ColorScheme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool effectiveDark READ effectiveDark NOTIFY effectiveDarkChanged)

public:
    static ColorScheme *instance();
    static ColorScheme *create(QQmlEngine *, QJSEngine *);

    // The rule itself, for a settings value, a desktop palette and the desktop's announced
    // preference. Exact, case-sensitive.
    static bool effectiveDark(
        const QString &themeSetting, const QPalette &palette,
        platform::DesktopColorScheme::Preference desktop = platform::DesktopColorScheme::Preference::NoPreference);
    // The application palette of one scheme, from the named colours.
    static QPalette applicationPalette(bool dark);

    bool effectiveDark() const;
    // The palette the desktop gives, whatever the application palette is now.
    QPalette desktopPalette() const { return m_desktopPalette; }

    // Installs the application palette of the effective scheme now and again whenever the
    // scheme changes. Idempotent.
    void followWithApplicationPalette();

signals:
    void effectiveDarkChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ColorScheme();
    void reevaluate();
    // The scheme's inputs changed: reevaluate, and put our palette back in when it differs.
    void follow();
    void installApplicationPalette();
    void scheduleInstall();
    void relearnDesktopPalette();

    bool m_effectiveDark = false;
    QPalette m_desktopPalette;
    bool m_following = false;
    // What this class installed last; any other application palette is the desktop's.
    QPalette m_installedPalette;
    bool m_installScheduled = false;
    bool m_relearnScheduled = false;
};
