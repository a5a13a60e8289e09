#include "windows/ClipPreviewPanel.h"

#include "core/Database/WholeClip.h"
#include "features/ThemeShared/MultiSelectionOverlayManager.h"
#include "platform/WindowSystem.h"
#include "windows/PanelPlacement.h"
#include "windows/PopupPanel.h"
#include "windows/UiEngine.h"
#include "windows/WindowEffects.h"
#include "windows/WindowManager.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QScreen>

namespace {
const QUrl kContent(QStringLiteral("qrc:/qt/qml/Quellbox/features/ClipPreview/ClipPreviewContainerView.qml"));

ClipPreviewPanel *g_instance = nullptr;

void destroyPreview()
{
    delete g_instance;
    g_instance = nullptr;
}

QString bodyText(const ClipRecord &clip)
{
    if (clip.clipType == ClipRecord::kTypeText)
        return QString::fromUtf8(clip.content);
    return clip.textPreview.value_or(QString());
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

ClipPreviewPanel::ClipPreviewPanel() : QQuickView(UiEngine::shared(), nullptr)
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
    m_clip = clip;
    setInitialProperties({{QStringLiteral("clipType"), clip.clipType}, {QStringLiteral("bodyText"), bodyText(clip)}});
    setSource(kContent);
    if (QQuickItem *root = rootObject())
        connect(root, SIGNAL(closeRequested()), this, SLOT(closeFromContent()));

    const QSize size(kWidth, kHeight);
    if (QScreen *screen = PanelPlacement::screenForCursor())
        setGeometry(QRect(PanelPlacement::centredOrigin(screen->availableGeometry(), size), size));
    else
        resize(size);

    if (!isVisible())
        platform::WindowSystem::setOnAllDesktops(this);
    QQuickView::show();
    raise();
    // The pop-up panel and its overlay float above the preview.
    if (PopupPanel *panel = WindowManager::shared().panel(); panel && panel->isVisible())
        panel->raise();
    if (QQuickView *overlay = MultiSelectionOverlayManager::shared().panel(); overlay && overlay->isVisible())
        overlay->raise();
    setShowing(true);
}

void ClipPreviewPanel::setShowing(bool showing)
{
    if (!showing)
        m_pendingUuid.clear();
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
