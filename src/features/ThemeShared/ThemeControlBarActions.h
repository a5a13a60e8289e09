#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AppState;
class QJSEngine;
class QQmlEngine;

// What the controls of every family's control bar do, so a family's buttons and search field
// only draw and call these: open and close the search, ask for a new folder, open the settings,
// and pick a folder from the keyboard.
class ThemeControlBarActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static ThemeControlBarActions *instance();
    // The one instance, acting from now on on the AppState of `engine`.
    static ThemeControlBarActions *create(QQmlEngine *engine, QJSEngine *);

    // Shows the search field, or gives the one shown the keyboard back, its text selected to
    // type over (Ctrl+F from wherever the keyboard is, the family's search button).
    Q_INVOKABLE void openSearch();
    static void openSearchIn(AppState *state);
    // Hides the search field, then empties the query, which reloads the list unfiltered.
    Q_INVOKABLE void closeSearch();
    // Opens the "New Folder" dialog.
    Q_INVOKABLE void newFolder();
    // Opens the settings window (the panel hides).
    Q_INVOKABLE void openSettings();
    // Shows the folder `step` pills beside the one shown now ("All" first, then the folders in
    // their order), stopping at both ends, as a click on that pill does.
    Q_INVOKABLE void selectAdjacentFolder(int step);
    // The row of the folder shown among AppState.folders; -1 for "All".
    Q_INVOKABLE int selectedFolderRow() const;

signals:
    // The search field shown should take the keyboard and select its text.
    void searchFocusRequested();

private:
    ThemeControlBarActions() = default;
    AppState *state() const { return m_state; }

    QPointer<AppState> m_state;
};
