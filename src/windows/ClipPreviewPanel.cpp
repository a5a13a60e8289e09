#include "windows/ClipPreviewPanel.h"

#include "core/Database/WholeClip.h"
#include "platform/ProcessMemory.h"
#include "platform/WindowSystem.h"
#include "windows/MultiSelectionOverlayManager.h"
#include "windows/PanelPlacement.h"
#include "windows/PopupPanel.h"
#include "windows/UiEngine.h"
#include "windows/WindowEffects.h"
#include "windows/WindowManager.h"
#include "windows/WindowShowGate.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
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
    // Let go of after a long text (see showWhole()): the memory it freed goes back then.
    connect(
        this, &QQuickWindow::sceneGraphInvalidated, this,
        [this] {
            if (isClosed())
                platform::ProcessMemory::releaseFreeMemory();
        },
        Qt::QueuedConnection);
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
    // A long text's layout takes the geometry of every glyph, which the graphics driver keeps
    // for as long as the window's graphics live, a few hundred megabytes after a few openings.
    // After such a text the preview lets go of its graphics when it hides; the next opening sets
    // them up again, which costs it a fraction of a second, so shorter clips keep them.
    const bool drawnAsText = m_clip.clipType != ClipRecord::kTypeImage && m_clip.clipType != ClipRecord::kTypeFile;
    const bool longText = drawnAsText && m_clip.content.size() > kLongTextBytes;
    setPersistentGraphics(!longText);
    setPersistentSceneGraph(!longText);
    setInitialProperties({{QStringLiteral("clipRecord"), QVariant::fromValue(m_clip)}});
    setSource(kContent);
    if (QQuickItem *root = rootObject()) {
        connect(root, SIGNAL(closeRequested()), this, SLOT(closeFromContent()));
        connect(root, SIGNAL(moveStarted()), this, SLOT(beginMoveWithPointer()));
    }

    const QSize size(kWidth, kHeight);
    if (QScreen *screen = PanelPlacement::screenForCursor()) {
        // Above the pop-up panel where the panel, which floats over it, would cover it.
        QRect panelFrame;
        if (PopupPanel *panel = WindowManager::shared().panel();
            panel && panel->isVisible() && panel->screen() == screen)
            panelFrame = panel->geometry();
        setGeometry(QRect(PanelPlacement::previewOrigin(screen->availableGeometry(), size, panelFrame), size));
    } else {
        resize(size);
    }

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
        // Later: the close button that got here belongs to the content.
        QMetaObject::invokeMethod(this, &ClipPreviewPanel::releaseClosedContent, Qt::QueuedConnection);
    }
    if (m_isShowing == showing)
        return;
    m_isShowing = showing;
    emit isShowingChanged();
}

void ClipPreviewPanel::releaseClosedContent()
{
    if (!isClosed() || (!rootObject() && m_clip.uuid.isEmpty()))
        return;
    setSource(QUrl());
    m_clip = ClipRecord();
    platform::ProcessMemory::releaseFreeMemory();
}

void ClipPreviewPanel::closeFromContent()
{
    hide();
    setShowing(false);
}

void ClipPreviewPanel::beginMoveWithPointer()
{
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton))
        return;
    // The point pressed stays under the pointer, from the press on: the drag began a few
    // pixels ago.
    m_moving = true;
    m_moveStartPosition = position();
    followPointer();
}

void ClipPreviewPanel::followPointer()
{
    setPosition(m_moveStartPosition + (m_pointer - m_pressPointer).toPoint());
}

bool ClipPreviewPanel::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        m_pointer = mouse->globalPosition();
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton)
            m_pressPointer = m_pointer;
        if (m_moving && !(mouse->buttons() & Qt::LeftButton))
            m_moving = false;
        if (m_moving)
            followPointer();
        break;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_moving = false;
        break;
    case QEvent::Hide:
        m_moving = false;
        break;
    default:
        break;
    }
    return QQuickView::event(event);
}
