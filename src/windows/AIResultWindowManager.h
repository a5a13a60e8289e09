#pragma once

#include "core/AppState.h"
#include "windows/StandardWindow.h"

#include <QObject>
#include <QPointer>

// Owns the floating window that shows AppState.aiResult: built once, on the first result, at
// 520 × 380, resizable down to the sheet's least size and centred; each result sets the title to its action and puts a
// fresh result sheet in the window, which comes to the front without taking the keyboard (the pop-up panel keeps it).
// Closing the window sets AppState.aiResult to nothing; hiding it is up to whoever follows that value. Main thread
// only.
class AIResultWindowManager : public QObject {
    Q_OBJECT
public:
    static constexpr int kWidth = 520;
    static constexpr int kHeight = 380;
    // The least the sheet lays itself out in: it fills the window, which goes no smaller.
    static constexpr int kMinimumWidth = 400;
    static constexpr int kMinimumHeight = 300;

    static AIResultWindowManager &shared();

    // Remembers the state (without owning it) that closing the window clears.
    void configure(AppState *appState);

    // Shows `result` in the window, building the window first when needed.
    void show(const AIResultState &result);
    // Orders the window out; nothing when it was never built.
    void hide();

    // The window; nullptr until the first result.
    StandardWindow *window() const { return m_window; }

private:
    AIResultWindowManager() = default;
    StandardWindow *ensureWindow();
    void setSheet(const QString &content, bool didReplace);
    void windowWillClose();

    QPointer<StandardWindow> m_window;
    QPointer<AppState> m_appState;
};
