#include "features/LookKit/ThemeUnlayered.h"

#include <QQuickWindow>

namespace {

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
    qreal opacity = 1;
    for (QQuickItem *item = m_anchor; item && item != host; item = item->parentItem())
        opacity *= item->opacity();
    setPosition(box.topLeft());
    setScale(size.width() > 0 ? box.width() / size.width() : 1);
    setOpacity(opacity);
    setVisible(m_anchor->isVisible());
}
