#include "app/AppDelegate.h"

#include "app/AboutDialog.h"
#include "app/AppStateForeign.h"
#include "app/StatusIcon.h"
#include "app/StatusMenu.h"
#include "core/Analytics.h"
#include "core/Autostart/AutostartManager.h"
#include "core/Clipboard/ClipboardMonitor.h"
#include "core/Clipboard/SourceAppTracker.h"
#include "core/Errors.h"
#include "core/Hotkey/GlobalHotkeyManager.h"
#include "features/LookKit/ColorScheme.h"
#include "features/LookKit/ThemeFonts.h"
#include "features/ThemeShared/ThemeFamilyViews.h"
#include "features/ThemeShared/ThemeImageProviders.h"
#include "platform/GlobalMouseMonitor.h"
#include "platform/TrayColors.h"
#include "platform/UserDefaults.h"
#include "platform/WindowSystem.h"
#include "windows/SettingsWindowManager.h"
#include "windows/UiEngine.h"
#include "windows/WindowManager.h"

#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QSettings>
#include <QTimer>

Q_LOGGING_CATEGORY(lcApp, "me.kelmor.quellbox.App", QtInfoMsg)

AppDelegate::AppDelegate(QObject *parent) : QObject(parent), m_appState(std::make_unique<AppState>())
{
    // QML reaches the state through the AppState singleton, and the root view picks among the
    // families the module holds: both must be in place before any QML loads.
    AppStateForeign::setInstance(m_appState.get());
    ThemeFamilyViews::registerBuiltFamilies();
}

AppDelegate::~AppDelegate()
{
    delete m_aboutDialog;
    delete m_statusItem;
    delete m_statusMenu;
}

void AppDelegate::applicationDidFinishLaunching()
{
    if (m_launched)
        return;
    m_launched = true;

    Analytics::initialize();
    Analytics::track(Analytics::Event::appStarted());

    // An accessory program: no window of ours gets a taskbar entry (the panel is a tool
    // window) and closing the last window does not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    // Native menus, dialogs and tooltips draw in the views' scheme and font.
    ColorScheme::instance()->followWithApplicationPalette();
    ThemeFonts::installApplicationFont();

    // The capture comes first: building and drawing the panel takes a moment, and a copy
    // made meanwhile would otherwise count as what was on the clipboard before the start.
    SourceAppTracker::shared().start();
    ClipboardMonitor::shared().start();
    setUpStatusItem();
    setUpPanel();
    GlobalHotkeyManager::shared().setup([this] { togglePanel(); });
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        qCWarning(lcApp).noquote() << QStringLiteral("No system tray yet: the status icon appears as soon as one "
                                                     "starts; until then %1 opens the panel")
                                          .arg(hotkeyText());
    }
    configureSettingsWindowManager();
    followLoginEntry();
    showWindowOnFirstLaunch();
}

void AppDelegate::followLoginEntry()
{
    // Launch at login keeps working when the program was installed, or its folder moved.
    try {
        if (AutostartManager::shared().followProgramPath())
            qCInfo(lcApp).noquote() << QStringLiteral("The login entry %1 now starts %2")
                                           .arg(AutostartManager::defaultEntryPath(),
                                                QCoreApplication::applicationFilePath());
    } catch (const QuellboxError &error) {
        qCWarning(lcApp).noquote() << error.description();
    }
}

void AppDelegate::setUpStatusItem()
{
    // In the colour the tray asks for, else readable on any tray (StatusIcon).
    const auto currentIcon = [] {
        return StatusIcon::icon(ColorScheme::instance()->effectiveDark(), platform::TrayColors::shared().foreground());
    };
    m_statusItem = new QSystemTrayIcon(currentIcon());
    const auto refreshIcon = [item = m_statusItem, currentIcon] { item->setIcon(currentIcon()); };
    connect(ColorScheme::instance(), &ColorScheme::effectiveDarkChanged, m_statusItem, refreshIcon);
    connect(&platform::TrayColors::shared(), &platform::TrayColors::foregroundChanged, m_statusItem, refreshIcon);
    m_statusItem->setToolTip(QStringLiteral("Quellbox"));
    m_statusMenu = new StatusMenu;
    m_statusMenu->setObjectName(QStringLiteral("statusMenu"));
    connect(m_statusMenu, &QMenu::aboutToShow, this, [this] { buildStatusMenu(m_statusMenu); });
    m_statusItem->setContextMenu(m_statusMenu);
    connect(m_statusItem, &QSystemTrayIcon::activated, this, &AppDelegate::statusItemClicked);

    // The tray owns the icon's window, so only its geometry tells that a press there is ours;
    // without this the panel would take the click for one outside and hide just before the
    // click toggles it.
    QPointer<QSystemTrayIcon> item(m_statusItem);
    platform::GlobalMouseMonitor::addOwnArea([item] { return item && item->isVisible() ? item->geometry() : QRect(); });

    // Without a tray the icon waits: Qt docks it as soon as a tray starts.
    m_statusItem->show();
}

QString AppDelegate::hotkeyText()
{
    const auto shortcut = GlobalHotkeyManager::shared().shortcut(QLatin1String(GlobalHotkeyManager::kToggleQuellbox));
    if (!shortcut)
        return tr("the hot key");
    bool isKeypad = false;
    const int key = platform::GlobalHotkey::qtKeyForCarbonKeyCode(shortcut->carbonKeyCode, &isKeypad);
    if (key <= 0)
        return tr("the hot key");
    Qt::KeyboardModifiers modifiers = platform::GlobalHotkey::qtModifiersForCarbon(shortcut->carbonModifiers);
    if (isKeypad)
        modifiers |= Qt::KeypadModifier;
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(key))).toString(QKeySequence::NativeText);
}

QUrl AppDelegate::contentViewUrl()
{
    return UiEngine::moduleUrl(QStringLiteral("app/ContentView.qml"));
}

void AppDelegate::setUpPanel()
{
    // The views' image sources are in the engine before the first view asks for a picture.
    ThemeImageProviders::install(UiEngine::shared());
    WindowManager &windows = WindowManager::shared();
    windows.configure(m_appState.get());
    windows.setUp(contentViewUrl());
}

void AppDelegate::showWindowOnFirstLaunch()
{
    {
        const auto defaults = platform::UserDefaults::open();
        if (defaults->value(QLatin1String(kHasLaunchedBeforeKey), false).toBool())
            return;
        defaults->setValue(QLatin1String(kHasLaunchedBeforeKey), true);
        defaults->sync();
    }
    QTimer::singleShot(kFirstLaunchShowDelay, this, [] { WindowManager::shared().show(); });
}

void AppDelegate::statusItemClicked(QSystemTrayIcon::ActivationReason reason)
{
    // The context menu opens by itself on a right click; the press of a double click that
    // follows a click has already toggled.
    if (reason != QSystemTrayIcon::Trigger)
        return;
    // The click on the icon was taken for one outside the program (the tray keeps the icon's
    // place to itself) and has hidden the panel already: that was this click's toggle.
    if (WindowManager::shared().wasHiddenByLatestPress())
        return;
    togglePanel();
}

void AppDelegate::togglePanel()
{
    WindowManager &windows = WindowManager::shared();
    if (!windows.panel())
        return;
    // A second press while the panel is still coming up keeps it: the user waited for it.
    if (windows.isShowingUnderWay()) {
        qCDebug(lcApp) << "Panel toggle ignored: a showing is under way";
        return;
    }
    qCDebug(lcApp) << (windows.isShown() ? "Panel toggle: hiding" : "Panel toggle: showing");
    if (windows.isShown())
        windows.hide();
    else
        windows.show();
}

void AppDelegate::buildStatusMenu(QMenu *menu)
{
    menu->clear();
    const auto add = [this, menu](const QString &title, void (AppDelegate::*action)(), const QKeySequence &shortcut) {
        QAction *item = menu->addAction(title);
        item->setShortcut(shortcut);
        connect(item, &QAction::triggered, this, action);
    };
    add(tr("About Quellbox"), &AppDelegate::menuAbout, {});
    menu->addSeparator();
    add(tr("Show Quellbox"), &AppDelegate::menuShow, {});
    add(tr("Settings…"), &AppDelegate::menuSettings, QKeySequence(Qt::CTRL | Qt::Key_Comma));
    menu->addSeparator();
    add(tr("Quit Quellbox"), &AppDelegate::menuQuit, QKeySequence(Qt::CTRL | Qt::Key_Q));
}

void AppDelegate::menuAbout()
{
    if (!m_aboutDialog) {
        m_aboutDialog = new AboutDialog;
        m_aboutDialog->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_aboutDialog->show();
    m_aboutDialog->raise();
    if (QWindow *window = m_aboutDialog->windowHandle())
        platform::WindowSystem::activate(window);
}

void AppDelegate::menuShow()
{
    WindowManager::shared().show();
}

void AppDelegate::menuSettings()
{
    openSettingsWindow();
    Analytics::track(QStringLiteral("settings_opened"), {{QStringLiteral("source"), QStringLiteral("menu")}});
}

void AppDelegate::showSettingsWindow()
{
    openSettingsWindow();
}

void AppDelegate::menuQuit()
{
    QCoreApplication::quit();
}

void AppDelegate::configureSettingsWindowManager()
{
    SettingsWindowManager::shared().configure(m_appState.get());
}

void AppDelegate::openSettingsWindow()
{
    // The manager's show() sends no usage event; the caller says whether one goes out.
    SettingsWindowManager::shared().show();
}
