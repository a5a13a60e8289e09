#include "windows/WindowManager.h"

#include "core/AppState.h"
#include "core/Settings/SettingsManager.h"
#include "core/ThemeManager.h"
#include "platform/GlobalMouseMonitor.h"
#include "platform/ProcessMemory.h"
#include "platform/WindowSystem.h"
#include "windows/ClipPreviewPanel.h"
#include "windows/MultiSelectionOverlayManager.h"
#include "windows/PanelPlacement.h"
#include "windows/PopupPanel.h"
#include "windows/WindowAnimations.h"
#include "windows/WindowShowGate.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPropertyAnimation>
#include <QQuickItem>
#include <QSGRendererInterface>
#include <QScreen>
#include <QVariantAnimation>

// "me.kelmor.quellbox.Panel": why the panel went (debug, off by default), for a panel that
// hides without being asked to.
Q_LOGGING_CATEGORY(lcPanel, "me.kelmor.quellbox.Panel", QtInfoMsg)

namespace {
void destroyPanel()
{
    // Windows must go before the platform integration does.
    delete WindowManager::shared().panel();
}

bool isOwnPopupOpen()
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (const QWindow *window : windows) {
        if (window->isVisible() && window->type() == Qt::Popup)
            return true;
    }
    return false;
}
} // namespace

WindowManager &WindowManager::shared()
{
    static auto *instance = new WindowManager;
    return *instance;
}

WindowManager::WindowManager()
{
    m_warmUpLimit.setSingleShot(true);
    m_warmUpLimit.setInterval(kWarmUpLimitMs);
    connect(&m_warmUpLimit, &QTimer::timeout, this, &WindowManager::endWarmUp);
    m_drawAhead.setSingleShot(true);
    m_drawAhead.setInterval(kDrawAheadDelayMs);
    connect(&m_drawAhead, &QTimer::timeout, this, &WindowManager::drawAhead);
    // A theme chosen in the settings shows at once: the panel moves to the new theme's height
    // when it is up, and comes up in the new theme when it is not.
    // Chosen in a window the panel is kept beside and that holds the keyboard, the panel
    // shows without taking it, so the choice can go on there (with the arrow keys, say).
    connect(&SettingsManager::shared(), &SettingsManager::uiThemeChosen, this, [this] {
        if (m_panel && m_panel->isVisible())
            positionPanel(true);
        else if (m_keptBeside && QGuiApplication::focusWindow() == m_keptBeside)
            showBeside(m_keptBeside);
        else
            show();
    });
    m_resignKeyCheck.setSingleShot(true);
    m_resignKeyCheck.setInterval(kResignKeyDelayMs);
    connect(&m_resignKeyCheck, &QTimer::timeout, this, [this] {
        if (!isPanelVisible() || !m_panelHeldKeyboard)
            return;
        // The keyboard went elsewhere: to another application, or to another window of ours
        // (the settings, an AI result), which the panel, floating above everything, would
        // otherwise cover. A menu of ours keeps the panel, and so does the panel holding the
        // keyboard again. The server is asked too: after a quick hide and show, Qt may still
        // report a focus loss that the new showing has already undone.
        const auto holdsKeyboard = [](QWindow *window) {
            return window &&
                   (QGuiApplication::focusWindow() == window || platform::WindowSystem::hasInputFocus(window));
        };
        if (!holdsKeyboard(m_panel) && !holdsKeyboard(m_keptBeside) && !isOwnPopupOpen()) {
            qCDebug(lcPanel) << "The panel hides: the keyboard went to another window";
            hide();
        }
    });
}

void WindowManager::configure(AppState *appState)
{
    for (const QMetaObject::Connection &connection : std::as_const(m_appStateReads))
        disconnect(connection);
    m_appStateReads.clear();
    m_appState = appState;
    if (!m_appState)
        return;
    // A read that ends during the warm-up asks for a frame, which a still scene would not draw.
    for (const auto changed : {&AppState::isLoadingChanged, &AppState::isLoadingFoldersChanged}) {
        m_appStateReads.append(connect(m_appState, changed, this, [this] {
            if (m_warmingUp && m_panel)
                m_panel->requestUpdate();
        }));
    }
    // Copies made while the panel is hidden are drawn a moment after the last one.
    m_appStateReads.append(connect(m_appState, &AppState::clipsChanged, this, [this] {
        if (m_panel && !m_panel->isVisible())
            m_drawAhead.start();
    }));
}

void WindowManager::setUp(const QUrl &content)
{
    if (m_panel) {
        m_panel->setSource(content);
        return;
    }
    auto *panel = new PopupPanel;
    panel->setSource(content);
    m_panel = panel;
    m_showGate = new WindowShowGate(panel);
    qAddPostRoutine(destroyPanel);

    m_fade = new QPropertyAnimation(panel, "opacity", this);
    m_move = new QVariantAnimation(this);
    m_move->setObjectName(QStringLiteral("panelMove"));
    m_move->setDuration(kMoveMs);
    m_move->setEasingCurve(WindowAnimations::easeInOut());
    connect(m_move, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        if (m_panel)
            m_panel->setGeometry(value.toRect());
    });
    connect(m_fade, &QPropertyAnimation::finished, this, [this] {
        // Only a finished fade-out orders the panel out; show() stops it before it gets here.
        if (m_panel && m_fade->endValue().toReal() == 0.0) {
            m_panel->hide();
            m_panel->setOpacity(1);
            releaseHiddenPanelResources();
        }
    });

    connect(panel, &QWindow::activeChanged, this, [this] {
        if (!m_panel)
            return;
        if (m_panel->isActive() && m_panel->isVisible())
            m_panelHeldKeyboard = true;
        else if (!m_panel->isActive())
            panelDidResignKey();
    });
    // When the keyboard comes back before Qt gave up on the hidden panel, Qt reports no
    // change of activation; only the X server's word says the new showing has the keyboard.
    connect(panel, &PopupPanel::keyboardReceived, this, [this] {
        if (isPanelVisible())
            m_panelHeldKeyboard = true;
    });
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            applicationDidResignActive();
    });

    // The warm-up's frame counts once it was made with the first page of clips and the folders
    // in (or with none to read): the pills' and cards' drawing is then ready for the first
    // showing.
    connect(panel, &QQuickWindow::afterAnimating, this, [this] {
        if (m_warmingUp && warmUpContentRead())
            m_warmUpFrameMade = true;
    });
    // Frames are reported by the render thread; they matter here on the main thread.
    connect(
        panel, &QQuickWindow::frameSwapped, this,
        [this] {
            if (m_warmingUp) {
                if (m_warmUpFrameMade)
                    endWarmUp();
                return;
            }
            m_awaitingFirstFrame = false;
        },
        Qt::QueuedConnection);
    warmUp();

    if (!m_outsideClickMonitor) {
        m_outsideClickMonitor = new platform::GlobalMouseMonitor(this);
        connect(m_outsideClickMonitor, &platform::GlobalMouseMonitor::outsideMouseDown, this, [this] {
            if (!isPanelVisible())
                return;
            qCDebug(lcPanel) << "The panel hides: a click outside it";
            hide();
            // Counted once the handlers are done: this press is the next count.
            m_hidingPress = m_outsideClickMonitor->pressCount() + 1;
        });
    }
}

bool WindowManager::isShown() const
{
    return m_panel && m_panel->isVisible() && !m_warmingUp;
}

bool WindowManager::isShowingUnderWay() const
{
    // The fade-in is no part of it: on a busy machine its steps follow slow frames, and the panel
    // is on screen for the user from its first frame on.
    return (m_showGate && m_showGate->isWaiting()) || (isShown() && m_awaitingFirstFrame);
}

bool WindowManager::wasHiddenByLatestPress()
{
    if (!m_outsideClickMonitor)
        return false;
    // The press of the click being asked about may still wait on the watch's own connection.
    m_outsideClickMonitor->handlePressesSoFar();
    return m_hidingPress != 0 && m_hidingPress == m_outsideClickMonitor->pressCount() && !isShown();
}

void WindowManager::warmUp()
{
    QScreen *screen = PanelPlacement::screenForCursor();
    if (!m_panel || m_panel->isVisible() || !screen)
        return;
    const QRect frame =
        PanelPlacement::panelFrame(screen->geometry(), screen->availableGeometry(),
                                   SettingsManager::shared().settings().alignWithScreenBottom, panelHeight());
    m_panelFlags = m_panel->flags();
    m_warmingUp = true;
    m_warmUpFrameMade = false;
    m_panel->setFlags(m_panelFlags | Qt::BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus);
    // Only its last pixel lies on the screen: enough for the server to have it drawn.
    m_panel->setGeometry(
        QRect(screen->geometry().topLeft() - QPoint(frame.width() - 1, frame.height() - 1), frame.size()));
    m_panel->show();
    m_warmUpLimit.start();
}

bool WindowManager::warmUpContentRead() const
{
    return !m_appState || (!m_appState->isLoading() && !m_appState->isLoadingFolders());
}

void WindowManager::endWarmUp()
{
    if (!m_warmingUp)
        return;
    m_warmingUp = false;
    m_warmUpLimit.stop();
    m_panel->hide();
    m_panel->setFlags(m_panelFlags);
    releaseHiddenPanelResources();
}

void WindowManager::releaseHiddenPanelResources()
{
    // The scene graph, its textures and the compiled shaders stay, so the next showing draws
    // at once; what the renderer only caches goes, and the heap gives back what it freed.
    m_panel->releaseResources();
    platform::ProcessMemory::releaseFreeMemory();
}

void WindowManager::drawAhead()
{
    if (!m_panel || m_panel->isVisible() || m_warmingUp || !m_panel->isSceneGraphInitialized())
        return;
    if (m_appState && m_appState->isLoading()) {
        m_drawAhead.start();
        return;
    }
    // Only the software renderer draws a hidden window into the buffer its showing puts on
    // screen; elsewhere a grab would draw into a target of its own, for nothing.
    const QSGRendererInterface *renderer = m_panel->rendererInterface();
    if (!renderer || renderer->graphicsApi() != QSGRendererInterface::Software)
        return;
    (void)m_panel->grabWindow();
    platform::ProcessMemory::releaseFreeMemory();
}

int WindowManager::panelHeight()
{
    return qRound(ThemeManager::currentTheme()->contentHeight());
}

void WindowManager::positionPanel(bool animated)
{
    if (!m_panel)
        return;
    QScreen *screen = PanelPlacement::screenForCursor();
    if (!screen)
        return;
    const QRect frame =
        PanelPlacement::panelFrame(screen->geometry(), screen->availableGeometry(),
                                   SettingsManager::shared().settings().alignWithScreenBottom, panelHeight());
    m_move->stop();
    if (animated && m_panel->geometry() != frame) {
        m_move->setStartValue(m_panel->geometry());
        m_move->setEndValue(frame);
        m_move->start();
    } else {
        m_panel->setGeometry(frame);
    }
    m_panelFrame = frame;
    m_panelVisibleFrame = screen->availableGeometry();
    clearKeptBeside();
}

void WindowManager::clearKeptBeside()
{
    if (!m_keptBeside || !m_keptBeside->isVisible() || m_panelFrame.isEmpty())
        return;
    const QRect frame = m_keptBeside->frameGeometry();
    const QPoint origin = PanelPlacement::clearOfPanel(frame, m_panelVisibleFrame, m_panelFrame);
    // Moved by its inner position: the frame's offset from it, as the window manager reports it,
    // stays as it is.
    if (origin != frame.topLeft())
        m_keptBeside->setPosition(m_keptBeside->position() + (origin - frame.topLeft()));
}

void WindowManager::repositionIfVisible()
{
    if (isPanelVisible())
        positionPanel(true);
}

void WindowManager::show()
{
    showPanel(true);
}

void WindowManager::showBeside(QWindow *window)
{
    showPanel(false);
    keepBeside(window);
}

void WindowManager::showPanel(bool takeKeyboard)
{
    if (!m_panel)
        return;
    endWarmUp();
    if (m_appState && m_appState->freshStartPending() && isShown()) {
        // A paste's hide still fading out ends here: this showing starts afresh as every one
        // after a paste does (the clip history does that as the panel goes).
        m_fade->stop();
        m_panel->hide();
        m_panel->setOpacity(1);
    }
    if (!isShown()) {
        m_awaitingFirstFrame = true;
        if (m_appState)
            m_appState->selectNewestClipUnlessSelected();
    }
    m_hidingPress = 0;
    // A showing of its own (the hot key, the tray) is kept beside nothing; see keepBeside().
    m_shownWithoutKeyboard = false;
    keepBeside(nullptr);
    m_shownWithoutKeyboard = !takeKeyboard;
    // A hide still fading out must not order the panel out after this.
    m_fade->stop();
    m_resignKeyCheck.stop();
    // Qt reports the keyboard leaving a hidden panel up to about 0.4 s late (it waits that
    // long for a focus-in that could follow). Such a report may reach us after this showing
    // but before the panel has the keyboard again; it belongs to the old showing, so focus
    // losses count only once the panel has held the keyboard since now. A panel that never
    // went away keeps the keyboard it holds.
    m_panelHeldKeyboard = m_panel->isVisible() && m_panel->isActive();
    positionPanel(false);
    m_panel->setOpacity(0);
    // Hidden a moment ago (the hot key pressed twice, say): mapped again once the window
    // manager is done with the hide.
    m_showGate->show([this] { orderPanelFront(); });
}

void WindowManager::orderPanelFront()
{
    qCDebug(lcPanel) << "The panel is ordered to the front" << (m_shownWithoutKeyboard ? "without" : "with")
                     << "the keyboard";
    if (!m_panel->isVisible())
        platform::WindowSystem::setOnAllDesktops(m_panel);
    platform::WindowSystem::showWithoutActivating(m_panel, m_shownWithoutKeyboard);
    m_panel->show();
    m_panel->raise();
    if (!m_shownWithoutKeyboard) {
        m_panel->activateWhenExposed();
        focusPanelForKeyboardInput();
    }

    m_fade->setDuration(kFadeInMs);
    m_fade->setEasingCurve(WindowAnimations::easeOut());
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    m_fade->start();

    MultiSelectionOverlayManager::shared().restoreIfNeeded();
}

void WindowManager::keepBeside(QWindow *window)
{
    if (window == m_keptBeside)
        return;
    disconnect(m_keptBesideHiding);
    m_keptBeside = window;
    if (window) {
        m_keptBesideHiding = connect(window, &QWindow::visibleChanged, this, [this](bool visible) {
            if (!visible)
                keepBeside(nullptr);
        });
        if (isPanelVisible() || isShowingUnderWay())
            clearKeptBeside();
    } else if (isPanelVisible() && m_panelHeldKeyboard && !m_panel->isActive()) {
        m_resignKeyCheck.start();
    } else if ((isPanelVisible() || isShowingUnderWay()) && m_shownWithoutKeyboard && !m_panelHeldKeyboard) {
        // Shown only for the window it stood beside, it would now cover whatever the user does.
        qCDebug(lcPanel) << "The panel hides: the window it stood beside went";
        hide();
    }
}

void WindowManager::hide()
{
    if (!m_panel)
        return;
    disconnect(m_keptBesideHiding);
    m_keptBeside = nullptr;
    m_shownWithoutKeyboard = false;
    m_showGate->cancel();
    ClipPreviewPanel &preview = ClipPreviewPanel::shared();
    preview.hide();
    preview.setShowing(false);
    MultiSelectionOverlayManager::shared().hide(false);

    m_fade->stop();
    m_fade->setDuration(kFadeOutMs);
    m_fade->setEasingCurve(WindowAnimations::easeIn());
    m_fade->setStartValue(m_panel->opacity());
    m_fade->setEndValue(0.0);
    m_fade->start();
}

void WindowManager::focusPanelForKeyboardInput()
{
    QTimer::singleShot(0, this, [this] {
        if (!isPanelVisible())
            return;
        if (!m_panel->isActive())
            m_panel->activateWhenExposed();
        if (QQuickItem *responder = findFirstKeyboardResponder(m_panel->contentItem()))
            responder->forceActiveFocus(Qt::ActiveWindowFocusReason);
    });
}

QQuickItem *WindowManager::findFirstKeyboardResponder(QQuickItem *item)
{
    if (!item)
        return nullptr;
    if (item->property("keyboardResponder").toBool())
        return item;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findFirstKeyboardResponder(child))
            return found;
    }
    return nullptr;
}

void WindowManager::panelDidResignKey()
{
    m_resignKeyCheck.start();
}

void WindowManager::applicationDidResignActive()
{
    // A move of the keyboard between two of our windows can pass through a short inactive
    // state; only a program still inactive at the next turn has lost the user.
    QTimer::singleShot(0, this, [this] {
        if (QGuiApplication::applicationState() != Qt::ApplicationActive && isPanelVisible() && m_panelHeldKeyboard &&
            !platform::WindowSystem::isInputFocusOnOwnWindow()) {
            qCDebug(lcPanel) << "The panel hides: the program lost the keyboard";
            hide();
        }
    });
}
