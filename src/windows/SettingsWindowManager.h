#pragma once

#include "core/AppState.h"
#include "windows/StandardWindow.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// Owns the settings window: built once, on first opening, around the settings tab host, with
// a fixed size, titled "Settings" and centred; closing only hides it, so the next opening
// brings back the same window and tabs. Opening hides the pop-up panel and gives the settings
// window the keyboard. Nothing opens before configure() handed over the AppState. Main thread
// only. QML reaches it as the singleton `SettingsWindowManager` (the themes' settings buttons).
class SettingsWindowManager : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static SettingsWindowManager &shared();
    static SettingsWindowManager *create(QQmlEngine *, QJSEngine *);

    // Remembers the state (without owning it) that the settings tabs work on.
    void configure(AppState *appState);

    // Opens or re-opens the settings window; does nothing before configure() or once the
    // state is gone.
    void show();

    // The settings button of a theme's control bar: opens the window and sends
    // "settings_opened" with the source "toolbar".
    Q_INVOKABLE void showSettingsWindow();

    // The window; nullptr until first opened.
    StandardWindow *window() const { return m_window; }

private:
    SettingsWindowManager() = default;
    StandardWindow *ensureWindow();

    QPointer<StandardWindow> m_window;
    QPointer<AppState> m_appState;
};

// Opens the settings window and sends "settings_opened" with "source" = `source`, even when no
// window could open.
void showSettingsWindow(const QString &source = QStringLiteral("toolbar"));
