#include "features/LookKit/ColorScheme.h"

#include "core/Settings/SettingsManager.h"
#include "features/LookKit/SystemColors.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QJSEngine>
#include <QQuickWindow>

ColorScheme *ColorScheme::instance()
{
    static auto *scheme = new ColorScheme;
    return scheme;
}

ColorScheme *ColorScheme::create(QQmlEngine *, QJSEngine *)
{
    ColorScheme *scheme = instance();
    QJSEngine::setObjectOwnership(scheme, QJSEngine::CppOwnership);
    return scheme;
}

ColorScheme::ColorScheme() : m_desktopPalette(QGuiApplication::palette())
{
    platform::DesktopColorScheme *desktop = platform::DesktopColorScheme::instance();
    m_effectiveDark =
        effectiveDark(SettingsManager::shared().settings().theme, m_desktopPalette, desktop->preference());
    connect(&SettingsManager::shared(), &SettingsManager::settingsChanged, this, &ColorScheme::follow);
    connect(desktop, &platform::DesktopColorScheme::preferenceChanged, this, &ColorScheme::follow);
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
}

bool ColorScheme::effectiveDark(const QString &themeSetting, const QPalette &palette,
                                platform::DesktopColorScheme::Preference desktop)
{
    using Preference = platform::DesktopColorScheme::Preference;
    if (themeSetting == QLatin1String("dark"))
        return true;
    if (themeSetting == QLatin1String("light"))
        return false;
    if (desktop != Preference::NoPreference)
        return desktop == Preference::Dark;
    return palette.color(QPalette::Window).lightnessF() < palette.color(QPalette::WindowText).lightnessF();
}

void ColorScheme::follow()
{
    reevaluate();
    if (m_following && QGuiApplication::palette() != applicationPalette(m_effectiveDark))
        installApplicationPalette();
}

QPalette ColorScheme::applicationPalette(bool dark)
{
    using Name = SystemColors::Name;
    const auto named = [dark](Name name) { return SystemColors::color(name, dark); };
    const QColor window = named(Name::WindowBackground);
    const QColor label = named(Name::Label);
    const QColor secondary = named(Name::SecondaryLabel);
    const QColor control = named(Name::ControlBackground);

    // Bevels and frames (Light, Mid, Dark, Shadow) derive from the button and window colours.
    QPalette palette(window, window);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        palette.setColor(group, QPalette::WindowText, disabled ? secondary : label);
        palette.setColor(group, QPalette::Text, disabled ? secondary : label);
        palette.setColor(group, QPalette::ButtonText, disabled ? secondary : label);
        palette.setColor(group, QPalette::Base, control);
        palette.setColor(group, QPalette::AlternateBase, window);
        palette.setColor(group, QPalette::ToolTipBase, control);
        palette.setColor(group, QPalette::ToolTipText, label);
        palette.setColor(group, QPalette::PlaceholderText, secondary);
        palette.setColor(group, QPalette::Highlight, disabled ? named(Name::Gray) : named(Name::Accent));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
        palette.setColor(group, QPalette::BrightText, Qt::white);
        palette.setColor(group, QPalette::Link, named(Name::Blue));
        palette.setColor(group, QPalette::LinkVisited, named(Name::Purple));
    }
    return palette;
}

bool ColorScheme::effectiveDark() const
{
    return m_effectiveDark;
}

void ColorScheme::followWithApplicationPalette()
{
    if (m_following)
        return;
    m_following = true;
    installApplicationPalette();
}

bool ColorScheme::eventFilter(QObject *watched, QEvent *event)
{
    // Every event of the program passes here: the type test comes first and is all most pay.
    const QEvent::Type type = event->type();
    if (type == QEvent::ApplicationPaletteChange && watched == QCoreApplication::instance()) {
        const QPalette now = QGuiApplication::palette();
        if (!m_following || now != m_installedPalette) {
            m_desktopPalette = now;
            reevaluate();
            // Ours goes back in once everyone has seen this change through.
            if (m_following)
                scheduleInstall();
        }
    } else if (type == QEvent::Show && m_following && qobject_cast<QQuickWindow *>(watched)) {
        // A Qt Quick window starts from the style's palette and takes the application's only
        // when it changes: hand ours over before the window draws its first frame.
        QEvent paletteChange(QEvent::ApplicationPaletteChange);
        QCoreApplication::sendEvent(watched, &paletteChange);
    } else if (type == QEvent::ThemeChange && m_following && !m_relearnScheduled) {
        // The desktop's theme changed under our palette, which Qt keeps as it is: learn the
        // desktop's new one. Every window hears of the change; one look is enough.
        m_relearnScheduled = true;
        QMetaObject::invokeMethod(this, &ColorScheme::relearnDesktopPalette, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void ColorScheme::reevaluate()
{
    const bool dark = effectiveDark(SettingsManager::shared().settings().theme, m_desktopPalette,
                                    platform::DesktopColorScheme::instance()->preference());
    if (dark == m_effectiveDark)
        return;
    m_effectiveDark = dark;
    emit effectiveDarkChanged();
}

void ColorScheme::installApplicationPalette()
{
    m_installedPalette = applicationPalette(m_effectiveDark);
    QGuiApplication::setPalette(m_installedPalette);
}

void ColorScheme::scheduleInstall()
{
    if (m_installScheduled)
        return;
    m_installScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_installScheduled = false;
            if (QGuiApplication::palette() != applicationPalette(m_effectiveDark))
                installApplicationPalette();
        },
        Qt::QueuedConnection);
}

void ColorScheme::relearnDesktopPalette()
{
    m_relearnScheduled = false;
    // A palette that sets no role is the desktop's own once Qt resolves it; installing it
    // reaches the palette-change branch above, which records it and puts ours back.
    QPalette unset;
    unset.setResolveMask(0);
    QGuiApplication::setPalette(unset);
}
