/*
 * Drives the selection-count capsule, a focus-less Qt Quick window built on first use and kept
 * centred on the pop-up panel's top edge. update() records each reported count, then shows the
 * capsule or fades it out; restoreIfNeeded() replays the recorded count later. Showing maps the
 * window through a WindowShowGate and fades its opacity in. Hiding fades it to zero, and the
 * animation's finished handler unmaps the window. m_lastKnownCount survives a plain hide, while
 * every hide that acts zeroes m_currentCount.
 */
#include "windows/MultiSelectionOverlayManager.h"

#include "platform/WindowSystem.h"
#include "windows/PopupPanel.h"
#include "windows/UiEngine.h"
#include "windows/WindowAnimations.h"
#include "windows/WindowEffects.h"
#include "windows/WindowManager.h"
#include "windows/WindowShowGate.h"

#include <QCoreApplication>
#include <QPropertyAnimation>
#include <QQuickItem>
#include <QQuickView>
#include <QtMath>

namespace {
const QUrl kContent = UiEngine::moduleUrl(QStringLiteral("windows/MultiSelectionOverlayContent.qml"));

// Runs as the post routine ensurePanel() registers; the QPointer yields nullptr if the window is
// already gone, and deleting nullptr does nothing.
void destroyOverlay()
{
    delete MultiSelectionOverlayManager::shared().panel();
}
} // namespace

MultiSelectionOverlayManager &MultiSelectionOverlayManager::shared()
{
    // Allocated once and never deleted, so the manager is still there when the post routine asks
    // it for its window.
    static auto *instance = new MultiSelectionOverlayManager;
    return *instance;
}

QString MultiSelectionOverlayManager::countText(int count)
{
    return tr("%1").arg(count);
}

QString MultiSelectionOverlayManager::message()
{
    return tr("selected (press Enter to paste)");
}

void MultiSelectionOverlayManager::update(int count)
{
    // Recorded before the branch, so a count of 0 or 1 is kept too: update(3) then update(1)
    // leaves 1, and restoreIfNeeded() then shows nothing.
    m_lastKnownCount = count;
    if (count < 2)
        hide(false);
    else
        show(count);
}

void MultiSelectionOverlayManager::restoreIfNeeded()
{
    if (m_lastKnownCount > 1)
        show(m_lastKnownCount);
}

void MultiSelectionOverlayManager::ensurePanel()
{
    if (m_panel)
        return;
    // No parent: the post routine deletes it. The fade targets its opacity but has the manager as
    // its parent.
    auto *panel = new QQuickView(UiEngine::shared(), nullptr);
    panel->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    platform::WindowSystem::showWithoutActivating(panel);
    WindowEffects::prepareWindow(panel);
    panel->setResizeMode(QQuickView::SizeRootObjectToView);
    // Texts for the content to start with; show() sets the real count on the root afterwards.
    panel->setInitialProperties({{QStringLiteral("countText"), countText(0)}, {QStringLiteral("message"), message()}});
    panel->setSource(kContent);
    m_panel = panel;
    m_showGate = new WindowShowGate(panel);
    m_fade = new QPropertyAnimation(panel, "opacity", this);
    // One animation runs both ways, so its end value tells a finished fade-out from a fade-in.
    // Only a fade-out unmaps the window, and the opacity is put back to 1 afterwards.
    connect(m_fade, &QPropertyAnimation::finished, this, [this] {
        if (m_panel && m_fade->endValue().toReal() == 0.0) {
            m_panel->hide();
            m_panel->setOpacity(1);
        }
    });
    qAddPostRoutine(destroyOverlay);
}

void MultiSelectionOverlayManager::show(int count)
{
    ensurePanel();
    m_currentCount = count;
    if (QQuickItem *root = m_panel->rootObject())
        root->setProperty("countText", countText(count));
    // A hidden capsule first gets 400 × kHeight at the origin; positionAboveMainPanel() then moves
    // and resizes it if the pop-up panel is visible.
    const bool wasVisible = m_panel->isVisible();
    if (!wasVisible)
        m_panel->setGeometry(0, 0, 400, kHeight);
    positionAboveMainPanel();

    PopupPanel *mainPanel = WindowManager::shared().panel();
    if (wasVisible) {
        // A show during the fade-out keeps the capsule: the fade turns back instead.
        if (m_fade->state() == QAbstractAnimation::Running && m_fade->endValue().toReal() == 0.0)
            fadeTo(1, kFadeInMs);
        // Already mapped and not fading out: only the count and the position change.
        return;
    }
    // Without the pop-up panel on screen there is nothing to sit on; the count stays for
    // restoreIfNeeded().
    if (!mainPanel || !mainPanel->isVisible())
        return;
    // Starts transparent, so the fade-in runs from 0 to 1 once the window is mapped.
    m_panel->setOpacity(0);
    // Hidden a moment ago: mapped again once the window manager is done with the hide.
    m_showGate->show([this] {
        // Checked again, as the pop-up panel can hide while the gate waits.
        PopupPanel *mainPanel = WindowManager::shared().panel();
        if (!mainPanel || !mainPanel->isVisible())
            return;
        positionAboveMainPanel();
        platform::WindowSystem::setOnAllDesktops(m_panel);
        m_panel->show();
        m_panel->raise();
        fadeTo(1, kFadeInMs);
    });
}

void MultiSelectionOverlayManager::hide(bool resetCount)
{
    if (resetCount)
        m_lastKnownCount = 0;
    // A show still waiting on the gate is dropped, so the capsule cannot appear after this hide.
    if (m_showGate && m_showGate->isWaiting()) {
        m_showGate->cancel();
        m_currentCount = 0;
    }
    // Nothing mapped, nothing to fade.
    if (!m_panel || !m_panel->isVisible())
        return;
    m_currentCount = 0;
    fadeTo(0, kFadeOutMs);
}

void MultiSelectionOverlayManager::fadeTo(qreal opacity, int durationMs)
{
    // Stopping first lets a fade turn back midway, starting from the opacity reached: a fade-out
    // stopped at 0.4 becomes a fade-in from 0.4 to 1.
    m_fade->stop();
    m_fade->setDuration(durationMs);
    m_fade->setEasingCurve(opacity > 0 ? WindowAnimations::easeOut() : WindowAnimations::easeIn());
    m_fade->setStartValue(m_panel->opacity());
    m_fade->setEndValue(opacity);
    m_fade->start();
}

void MultiSelectionOverlayManager::positionAboveMainPanel()
{
    PopupPanel *mainPanel = WindowManager::shared().panel();
    if (!mainPanel || !mainPanel->isVisible())
        return;
    const QQuickItem *root = m_panel->rootObject();
    // Example: an implicit width of 190.3 gives 191 + 8 = 199. The fixed width is used only while
    // no content exists.
    const int width = root ? qCeil(root->implicitWidth()) + 8 : kWidthWithoutContent;
    const QRect main = mainPanel->geometry();
    // Centres the capsule on the panel, with its bottom on the panel's top. Example: a panel at x
    // 8, width 1904 and y 700 with a capsule 200 wide gives x = round(8 + 952 − 100) = 860 and y =
    // 700 − 28 = 672.
    const int x = qRound(main.x() + main.width() / 2.0 - width / 2.0);
    m_panel->setGeometry(x, main.y() - kHeight, width, kHeight);
}
