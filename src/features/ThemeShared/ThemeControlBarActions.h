#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AppState;
class QJSEngine;
class QQmlEngine;

// What the controls of every family's control bar do, so a family's buttons and search field
// only draw and call these: open and close the search, ask for a new folder, open the settings.
class ThemeControlBarActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static ThemeControlBarActions *instance();
    // The one instance, acting from now on on the AppState of `engine`.
    static ThemeControlBarActions *create(QQmlEngine *engine, QJSEngine *);

    // Shows the search field (which takes the keyboard as it appears).
    Q_INVOKABLE void openSearch();
    // Hides the search field, then empties the query, which reloads the list unfiltered.
    Q_INVOKABLE void closeSearch();
    // Opens the "New Folder" dialog.
    Q_INVOKABLE void newFolder();
    // Opens the settings window (the panel hides).
    Q_INVOKABLE void openSettings();

private:
    ThemeControlBarActions() = default;
    AppState *state() const { return m_state; }

    QPointer<AppState> m_state;
};
