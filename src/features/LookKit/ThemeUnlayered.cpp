#include "features/LookKit/ThemeUnlayered.h"

#include "features/LookKit/ThemeRenderer.h"

#include <QQmlProperty>
#include <QQuickWindow>

#include <algorithm>

namespace {

// Counts the items that hold `top` still, on `top` itself (so the count goes with it); its
// layer is on while any does.
void holdStill(QQuickItem *top, int change)
{
    static constexpr const char *kHolds = "quellboxStillHolds";
    const int holds = std::max(0, top->property(kHolds).toInt() + change);
    top->setProperty(kHolds, holds);
    QQmlProperty::write(top, QStringLiteral("layer.enabled"), holds > 0);
}

// Lets go of `top` once the current event is done: this may run as the window goes with
// everything in it (the item's window changing, or this item destroyed), and a layer turned off
// then tears down items that are going too. Gone by then, `top` needs nothing.
void letGoLater(const QPointer<QQuickItem> &top)
{
    if (!top)
        return;
    QMetaObject::invokeMethod(
        top,
        [top] {
            if (top)
                holdStill(top, -1);
        },
        Qt::QueuedConnection);
}

bool isLayer(QQuickItem *item)
{
    const auto *layer = item->property("layer").value<QObject *>();
    return layer && layer->property("enabled").toBool();
}

// A ShaderEffectSource draws its source into a texture; one beside the item (ThemeClip's cut)
// is where the kit and the families keep them.
bool isTextureSource(QQuickItem *item)
{
    QQuickItem *parent = item->parentItem();
    if (!parent)
        return false;
    for (QQuickItem *sibling : parent->childItems()) {
        if (sibling != item && sibling->inherits("QQuickShaderEffectSource") &&
            sibling->property("sourceItem").value<QQuickItem *>() == item)
            return true;
    }
    return false;
}

} // namespace

ThemeUnlayered::ThemeUnlayered(QQuickItem *parent) : QQuickItem(parent)
{
    setTransformOrigin(QQuickItem::TopLeft);
}

ThemeUnlayered::~ThemeUnlayered()
{
    letGoLater(m_heldStill);
}

void ThemeUnlayered::setHoldsWindowStill(bool holds)
{
    if (holds == m_holdsWindowStill)
        return;
    m_holdsWindowStill = holds;
    emit holdsWindowStillChanged();
    updateStillHold();
    follow();
}

void ThemeUnlayered::updateStillHold()
{
    QQuickItem *top = nullptr;
    if (m_holdsWindowStill && m_anchor && m_window && !ThemeRenderer::drawsInSoftware()) {
        for (QQuickItem *item = m_anchor; item && item != m_window->contentItem(); item = item->parentItem())
            top = item;
        if (top && top->parentItem() != m_window->contentItem())
            top = nullptr;
    }
    if (top == m_heldStill)
        return;
    letGoLater(m_heldStill);
    m_heldStill = top;
    if (top)
        holdStill(top, +1);
}

void ThemeUnlayered::setAnchor(QQuickItem *anchor)
{
    if (anchor == m_anchor)
        return;
    if (m_anchor)
        disconnect(m_anchor, nullptr, this, nullptr);
    m_anchor = anchor;
    if (anchor) {
        connect(anchor, &QQuickItem::windowChanged, this, &ThemeUnlayered::watchWindow);
        connect(anchor, &QQuickItem::widthChanged, this, &ThemeUnlayered::follow);
        connect(anchor, &QQuickItem::heightChanged, this, &ThemeUnlayered::follow);
        connect(anchor, &QQuickItem::visibleChanged, this, &ThemeUnlayered::follow);
    }
    emit anchorChanged();
    watchWindow();
}

QQuickItem *ThemeUnlayered::hostOutsideTextures(QQuickItem *anchor)
{
    QQuickItem *host = nullptr;
    for (QQuickItem *item = anchor; item && item->parentItem(); item = item->parentItem()) {
        if (isLayer(item) || isTextureSource(item))
            host = item->parentItem();
    }
    return host;
}

void ThemeUnlayered::componentComplete()
{
    QQuickItem::componentComplete();
    if (!m_anchor)
        setAnchor(parentItem());
}

void ThemeUnlayered::watchWindow()
{
    QQuickWindow *window = m_anchor ? m_anchor->window() : nullptr;
    if (window != m_window) {
        disconnect(m_frames);
        m_window = window;
        // Every frame: wherever the anchor moved, the piece is there in the same frame.
        if (window)
            m_frames = connect(window, &QQuickWindow::afterAnimating, this, &ThemeUnlayered::follow);
    }
    updateStillHold();
    follow();
}

void ThemeUnlayered::follow()
{
    if (!m_anchor || !isComponentComplete())
        return;
    QQuickItem *escaped = hostOutsideTextures(m_anchor);
    QQuickItem *host = escaped ? escaped : m_anchor.data();
    if (host != parentItem()) {
        setParentItem(host);
        emit hostChanged();
    }
    const QSizeF size = m_anchor->size();
    setSize(size);
    if (host == m_anchor) {
        setPosition({0, 0});
        setScale(1);
        setOpacity(1);
        setVisible(true);
        return;
    }
    const QRectF box = m_anchor->mapRectToItem(host, QRectF(QPointF(0, 0), size));
    // Escaped from the items that cut what they hold (a strip at its ends), it is not cut by
    // them: it shows only while the anchor lies wholly inside them.
    const QRectF inScene = m_anchor->mapRectToScene(QRectF(QPointF(0, 0), size));
    qreal opacity = 1;
    bool inside = true;
    for (QQuickItem *item = m_anchor; item && item != host; item = item->parentItem()) {
        opacity *= item->opacity();
        if (item != m_anchor && item->clip())
            inside = inside && item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))
                                   .adjusted(-0.5, -0.5, 0.5, 0.5)
                                   .contains(inScene);
    }
    setPosition(box.topLeft());
    setScale(size.width() > 0 ? box.width() / size.width() : 1);
    setOpacity(opacity);
    setVisible(m_anchor->isVisible() && inside);
}
