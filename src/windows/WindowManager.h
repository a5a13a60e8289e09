#pragma once

#include "windows/PopupPanel.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

class AppState;
class QPropertyAnimation;
class QQuickItem;
class QVariantAnimation;
class WindowShowGate;

namespace platform {
class GlobalMouseMonitor;
}

// Owns the pop-up panel: builds it once around the root view, places it on the screen under
// the pointer, shows it with a short fade and the keyboard in the clip strip, and hides it on
// Escape, on a click outside the program, when the keyboard leaves the program and on request.
// Hiding also closes the preview window and the selection-count overlay. A theme chosen in the
// settings places the panel again at the new theme's height, or shows it. Main thread only.
class WindowManager : public QObject {
    Q_OBJECT
public:
    static constexpr int kFadeInMs = 150;
    static constexpr int kFadeOutMs = 120;
    static constexpr int kMoveMs = 300;
    static constexpr int kResignKeyDelayMs = 150;
    static constexpr int kWarmUpLimitMs = 3000;
    // How long the clips stay unchanged while the panel is hidden before it draws them ahead.
    static constexpr int kDrawAheadDelayMs = 1000;

    static WindowManager &shared();

    // Remembers the state (without owning it) whose first page of clips and folder list the
    // panel's warm-up draw waits for; without one the warm-up ends at the first frame.
    void configure(AppState *appState);
    // How long the warm-up draw waits for that content at most (kWarmUpLimitMs); a test on a
    // busy machine lengthens it to see the content, not the limit, end the warm-up.
    void setWarmUpLimit(int milliseconds) { m_warmUpLimit.setInterval(milliseconds); }

    // The panel; nullptr until setUp().
    PopupPanel *panel() const { return m_panel; }

    // Builds the panel with the QML component at `content` as its root view (once; later
    // calls only replace the content) and starts watching focus and outside clicks. The first
    // time, the panel also draws once where the user cannot see it (outside the screen but
    // for one pixel, bypassing the window manager, never taking the keyboard), so that its
    // first showing finds its renderer, shaders and fonts ready as any later showing does.
    void setUp(const QUrl &content);

    // Places the panel, gives it the keyboard and fades it in. A panel that opens with no
    // clip selected selects the newest one, so Return pastes it.
    void show();
    // As show(), for a choice made in `window` (a theme on the settings window's Themes tab):
    // the panel comes up without taking the keyboard, so the next key still goes to `window`,
    // and stays up beside it (keepBeside()); once that ends it hides, unless it has been given
    // the keyboard meanwhile.
    void showBeside(QWindow *window);
    void hide();

    // The panel is on screen for the user (its warm-up draw at start does not count).
    bool isShown() const;
    // A showing is under way: asked for, and not yet on screen or not yet drawn. A toggle then
    // keeps the panel. (Once drawn, the panel is there for the user, fading in or not.)
    bool isShowingUnderWay() const;
    // The panel was hidden by a press outside the program and no press has come since (presses
    // the X server reported before the call count): a status-icon click that arrives now is
    // that same press (a tray that does not tell where its icon is, as trays over D-Bus,
    // reports the click only after the press), and its toggle is done.
    bool wasHiddenByLatestPress();
    // The panel is drawing its first frame off screen (see setUp()).
    bool isWarmingUp() const { return m_warmingUp; }
    // Computes and applies the panel's frame, moving it over 0.3 s when `animated`.
    void positionPanel(bool animated);
    void repositionIfVisible();

    // The panel hides when the keyboard goes to another window, ours too, except to `window`
    // while this lasts: the settings window whose Themes tab shows the panel in the theme just
    // chosen, where the next click on a theme must find the panel still up. Lasts until the
    // panel hides, `window` hides, or keepBeside(nullptr); a panel that lost the keyboard
    // meanwhile then hides as it would have.
    void keepBeside(QWindow *window);

    // The panel's height: the current theme's content height, read afresh on every call.
    static int panelHeight();

    // The item that gets the keyboard in the panel: depth-first, pre-order, the first item
    // with a true `keyboardResponder` property (every clip strip declares one).
    static QQuickItem *findFirstKeyboardResponder(QQuickItem *item);

private:
    WindowManager();
    void showPanel(bool takeKeyboard);
    // Maps the panel, gives it the keyboard (unless shown beside) and fades it in.
    void orderPanelFront();
    void focusPanelForKeyboardInput();
    void panelDidResignKey();
    void applicationDidResignActive();
    bool isPanelVisible() const { return isShown(); }
    void warmUp();
    void endWarmUp();
    bool warmUpContentRead() const;
    // Once the panel is hidden: gives back the memory its renderer holds without need.
    void releaseHiddenPanelResources();
    // Draws the hidden panel's scene into its back buffer, unseen, where the renderer can (Qt
    // Quick's software renderer): the next showing then only puts those pixels on screen
    // instead of laying out, painting and drawing every card that came meanwhile.
    void drawAhead();
    // Raises the window the panel stands beside (keepBeside()) clear of the panel, where the
    // panel would cover part of it: a click there must reach the window, not the panel.
    void clearKeptBeside();

    QPointer<PopupPanel> m_panel;
    QPointer<AppState> m_appState;
    WindowShowGate *m_showGate = nullptr;
    platform::GlobalMouseMonitor *m_outsideClickMonitor = nullptr;
    QPropertyAnimation *m_fade = nullptr;
    QVariantAnimation *m_move = nullptr;
    QTimer m_resignKeyCheck;
    // Whether the panel has had the keyboard since its latest show(): until then a report of
    // focus loss or of the program going inactive is left over from an earlier showing.
    bool m_panelHeldKeyboard = false;
    // The latest showing left the keyboard where it was (showBeside()).
    bool m_shownWithoutKeyboard = false;
    bool m_warmingUp = false;
    bool m_warmUpFrameMade = false;
    QList<QMetaObject::Connection> m_appStateReads;
    Qt::WindowFlags m_panelFlags;
    QTimer m_warmUpLimit;
    QTimer m_drawAhead;
    bool m_awaitingFirstFrame = false;
    // The press count (of m_outsideClickMonitor) that hid the panel; 0 when no press did since
    // it was last shown.
    quint64 m_hidingPress = 0;
    QPointer<QWindow> m_keptBeside;
    QMetaObject::Connection m_keptBesideHiding;
    // Where the panel stands or is moving to, on the visible frame of its screen.
    QRect m_panelFrame;
    QRect m_panelVisibleFrame;
};
