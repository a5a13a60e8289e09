/*
 * Keeps one effective-dark flag for the program. It is computed from the theme setting and the
 * application palette when the singleton is made, and again on every settings change and
 * application palette change. reevaluate emits effectiveDarkChanged only when the flag flips, so a
 * settings change that leaves it as it was emits nothing.
 */
#include "features/ThemeShared/ColorScheme.h"

#include "core/Settings/SettingsManager.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QJSEngine>
#include <QPalette>

ColorScheme *ColorScheme::instance()
{
    // Made once, with no parent; create hands this same object to every QML engine.
    static auto *scheme = new ColorScheme;
    return scheme;
}

ColorScheme *ColorScheme::create(QQmlEngine *, QJSEngine *)
{
    ColorScheme *scheme = instance();
    // C++ ownership keeps a QML engine from deleting the shared object.
    QJSEngine::setObjectOwnership(scheme, QJSEngine::CppOwnership);
    return scheme;
}

ColorScheme::ColorScheme()
{
    m_effectiveDark = effectiveDark(SettingsManager::shared().settings().theme, QGuiApplication::palette());
    connect(&SettingsManager::shared(), &SettingsManager::settingsChanged, this, &ColorScheme::reevaluate);
    // Without an application object, palette changes are not seen; settings changes still are.
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
}

bool ColorScheme::effectiveDark(const QString &themeSetting, const QPalette &palette)
{
    if (themeSetting == QLatin1String("dark"))
        return true;
    if (themeSetting == QLatin1String("light"))
        return false;
    // A window lightness of 0.1 under text at 0.9 gives 0.1 < 0.9, so dark; equal lightness counts
    // as light.
    return palette.color(QPalette::Window).lightnessF() < palette.color(QPalette::WindowText).lightnessF();
}

bool ColorScheme::effectiveDark() const
{
    return m_effectiveDark;
}

bool ColorScheme::eventFilter(QObject *watched, QEvent *event)
{
    // Every event of the program passes here: the type test comes first and is all most pay.
    if (event->type() == QEvent::ApplicationPaletteChange && watched == QCoreApplication::instance())
        reevaluate();
    // The event is never consumed and goes on to its target.
    return QObject::eventFilter(watched, event);
}

void ColorScheme::reevaluate()
{
    const bool dark = effectiveDark(SettingsManager::shared().settings().theme, QGuiApplication::palette());
    if (dark == m_effectiveDark)
        return;
    m_effectiveDark = dark;
    emit effectiveDarkChanged();
}
