#include "windows/ClipPreviewPanel.h"

#include "core/Database/WholeClip.h"
#include "platform/WindowSystem.h"
#include "windows/MultiSelectionOverlayManager.h"
#include "windows/PanelPlacement.h"
#include "windows/PopupPanel.h"
#include "windows/UiEngine.h"
#include "windows/WindowEffects.h"
#include "windows/WindowManager.h"
#include "windows/WindowShowGate.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QScreen>

namespace {
const QUrl kContent = UiEngine::moduleUrl(QStringLiteral("features/ClipPreview/ClipPreviewContainerView.qml"));

ClipPreviewPanel *g_instance = nullptr;

void destroyPreview()
{
    delete g_instance;
    g_instance = nullptr;
}
} // namespace

ClipPreviewPanel &ClipPreviewPanel::shared()
{
    if (!g_instance) {
        g_instance = new ClipPreviewPanel;
        qAddPostRoutine(destroyPreview);
    }
    return *g_instance;
}

ClipPreviewPanel::ClipPreviewPanel() : QQuickView(UiEngine::shared(), nullptr), m_showGate(new WindowShowGate(this))
{
    setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    platform::WindowSystem::showWithoutActivating(this);
    WindowEffects::prepareWindow(this);
    setResizeMode(QQuickView::SizeRootObjectToView);
}

void ClipPreviewPanel::show(const ClipRecord &clip)
{
    if (!clip.isContentPartial) {
        m_pendingUuid.clear();
        showWhole(clip);
        return;
    }
    m_pendingUuid = clip.uuid;
    setShowing(true);
    WholeClip::loadWholeClip(clip.uuid, this, [this, clip](std::optional<ClipRecord> whole) {
        if (m_pendingUuid != clip.uuid)
            return;
        m_pendingUuid.clear();
        // Gone from the store meanwhile: what the page holds is all there is to show.
        showWhole(whole.value_or(clip));
    });
}

void ClipPreviewPanel::showWhole(const ClipRecord &clip)
{
    // The preview shows every byte of the content: a clip the strip holds only in part is read
    // from the store (off the main thread, by show(), before it gets here).
    m_clip = WholeClip::wholeNow(clip).value_or(clip);
    setInitialProperties({{QStringLiteral("clipRecord"), QVariant::fromValue(m_clip)}});
    setSource(kContent);
    if (QQuickItem *root = rootObject())
        connect(root, SIGNAL(closeRequested()), this, SLOT(closeFromContent()));

    const QSize size(kWidth, kHeight);
    if (QScreen *screen = PanelPlacement::screenForCursor())
        setGeometry(QRect(PanelPlacement::centredOrigin(screen->availableGeometry(), size), size));
    else
        resize(size);

    setShowing(true);
    // Closed a moment ago (Space twice, say): mapped again once the window manager is done
    // with the close.
    m_showGate->show([this] { orderFront(); });
}

void ClipPreviewPanel::orderFront()
{
    if (!isVisible())
        platform::WindowSystem::setOnAllDesktops(this);
    QQuickView::show();
    raise();
    // The pop-up panel and its overlay float above the preview.
    if (PopupPanel *panel = WindowManager::shared().panel(); panel && panel->isVisible())
        panel->raise();
    if (QQuickView *overlay = MultiSelectionOverlayManager::shared().panel(); overlay && overlay->isVisible())
        overlay->raise();
}

void ClipPreviewPanel::setShowing(bool showing)
{
    if (!showing) {
        m_showGate->cancel();
        m_pendingUuid.clear();
    }
    if (m_isShowing == showing)
        return;
    m_isShowing = showing;
    emit isShowingChanged();
}

void ClipPreviewPanel::closeFromContent()
{
    hide();
    setShowing(false);
}
