#pragma once

#include "app/AboutDialog.h"
#include "core/AppState.h"

#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QUrl>

#include <chrono>
#include <memory>

class QMenu;

Q_DECLARE_LOGGING_CATEGORY(lcApp)

// Runs the launch sequence, owns the one AppState and the status icon in the system tray,
// and answers the status menu. A left click on the icon toggles the panel; the context menu
// ("About Quellbox", "Show Quellbox", "Settings…", "Quit Quellbox") is built anew before each
// showing. Without a tray the program says once that the icon comes with a tray and that the
// hot key opens the panel meanwhile, and goes on.
// Main thread only.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kFirstLaunchShowDelay{500};
    static constexpr const char *kHasLaunchedBeforeKey = "hasLaunchedBefore";
    // Where the panel's root view comes from.
    static QUrl contentViewUrl();

    // Makes the AppState and registers it for QML, with the theme families the module holds.
    explicit AppDelegate(QObject *parent = nullptr);
    ~AppDelegate() override;

    AppState &appState() { return *m_appState; }
    // The status icon; nullptr before launch.
    QSystemTrayIcon *statusItem() const { return m_statusItem; }
    // The status icon's context menu, rebuilt before each showing; nullptr before launch.
    QMenu *statusMenu() const { return m_statusMenu; }
    AboutDialog *aboutDialog() const { return m_aboutDialog; }

    // The launch sequence, once: analytics and "app_started", the accessory set-up, source
    // tracking and the clipboard monitor, the status icon, the panel, the hot key, the
    // settings window, the login entry, and on the very first launch the panel 0.5 s later.
    void applicationDidFinishLaunching();

    // The status icon was activated: a left click toggles the panel (hides it when shown,
    // shows it otherwise; nothing before the panel exists). A double click's second half and
    // the context click change nothing.
    void statusItemClicked(QSystemTrayIcon::ActivationReason reason);

    void menuAbout();
    void menuShow();
    // Opens the settings window, then sends "settings_opened" with "source" = "menu".
    void menuSettings();
    void menuQuit();
    // Opens the settings window without a usage event.
    void showSettingsWindow();

    // Fills `menu` with the status menu's rows.
    void buildStatusMenu(QMenu *menu);

    // The panel's hot key as the user types it ("Ctrl+Shift+V"); "the hot key" when none is set.
    static QString hotkeyText();

private:
    void setUpStatusItem();
    void setUpPanel();
    void showWindowOnFirstLaunch();
    // A registered login entry that starts another copy of the program is made to start this one.
    void followLoginEntry();
    void togglePanel();

    // The settings window manager's two entry points: it takes the AppState at launch and
    // opens its window on request (nothing before launch).
    void configureSettingsWindowManager();
    void openSettingsWindow();

    std::unique_ptr<AppState> m_appState;
    QSystemTrayIcon *m_statusItem = nullptr;
    QMenu *m_statusMenu = nullptr;
    QPointer<AboutDialog> m_aboutDialog;
    bool m_launched = false;
};
