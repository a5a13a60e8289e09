/*
 * Implements layer effects for Qt Quick's software renderer as render nodes that rework a layer's
 * pixmap in place. On each update, a pass item builds an immutable Work from its settings and
 * hands it to a PassNode. When the layer is painted, the node fetches the renderer's QPainter and
 * runs that Work. The mask erases outside a shape, the shadow draws blurred pixels underneath, and
 * the colour filter replaces the pixels. Under other graphics APIs the item has no node.
 */
#include "features/LookKit/ThemeLayerPass.h"

#include "features/LookKit/ThemeBlur.h"
#include "features/LookKit/ThemeShape.h"

#include <QPainter>
#include <QPixmap>
#include <QQuickWindow>
#include <QSGRenderNode>
#include <QSGRendererInterface>

#include <cmath>

namespace {

// Runs a pass's work when the software renderer reaches it inside a layer.
class PassNode final : public QSGRenderNode {
public:
    explicit PassNode(QQuickWindow *window) : m_window(window) {}

    // Replaced in updatePaintNode while the item thread waits; the const Work is only read here on
    // the render thread.
    std::shared_ptr<const ThemeLayerPass::Work> work;
    QRectF box;

    // Reports no changed state and asks for rendering bounded by box, the pass item's bounding
    // rect.
    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override { return BoundedRectRendering; }
    QRectF rect() const override { return box; }

    void render(const RenderState *) override
    {
        auto *painter = static_cast<QPainter *>(
            m_window->rendererInterface()->getResource(m_window, QSGRendererInterface::PainterResource));
        // Only a layer's pixmap holds pixels of the pass's own content to work on.
        if (!painter || !work || !painter->device() || painter->device()->devType() != QInternal::Pixmap)
            return;
        painter->save();
        // Maps the pass item's coordinates into the layer, as Work::run expects.
        painter->setTransform(matrix()->toTransform());
        // Opacity 1 keeps inherited opacity from fading the erased or copied pixels; save and
        // restore keep the painter's state for the items drawn after.
        painter->setOpacity(1);
        painter->setRenderHint(QPainter::Antialiasing);
        work->run(painter);
        painter->restore();
    }

private:
    QQuickWindow *m_window;
};

// What the layer holds so far, and how to put pixels back: the painter then draws in the
// pixmap's own pixels (scaled by its density only).
QImage layerPixels(QPainter *painter)
{
    // Valid only on a QPixmap device, which render checked before running the work.
    return static_cast<QPixmap *>(painter->device())->toImage();
}

void drawInPixels(QPainter *painter, QPointF pixel, const QImage &image, QPainter::CompositionMode mode)
{
    // With transforms and clipping reset, positions are in the pixmap's logical units, so a pixel
    // position is divided by density: density 2 turns pixel (10, 4) into (5, 2).
    const qreal density = static_cast<QPixmap *>(painter->device())->devicePixelRatio();
    painter->setWorldTransform(QTransform());
    painter->setViewTransformEnabled(false);
    painter->setClipping(false);
    painter->setCompositionMode(mode);
    painter->drawImage(pixel / density, image);
}

class MaskWork final : public ThemeLayerPass::Work {
public:
    explicit MaskWork(QPainterPath outside) : m_outside(std::move(outside)) {}
    void run(QPainter *painter) const override
    {
        painter->setClipping(false);
        // DestinationOut clears the layer wherever black is filled; clipping is off so an earlier
        // clip cannot spare part of the layer.
        painter->setCompositionMode(QPainter::CompositionMode_DestinationOut);
        painter->fillPath(m_outside, Qt::black);
    }

private:
    QPainterPath m_outside;
};

class ShadowWork final : public ThemeLayerPass::Work {
public:
    qreal radius = 0;
    int samples = 0;
    QColor color;
    QPointF offset;
    bool transparentBorder = true;

    void run(QPainter *painter) const override
    {
        QImage content = layerPixels(painter);
        // An image without alpha or a fully transparent colour casts nothing.
        if (!content.hasAlphaChannel() || color.alpha() == 0)
            return;
        const QTransform device = painter->deviceTransform();
        // The length of the transform's first column is the points-to-pixels scale, such as 2 on a
        // double-density layer. It turns radius and samples into pixel values.
        const qreal scale = std::hypot(device.m11(), device.m12());
        // The offset as a pixel vector: the mapped end minus the mapped origin, which drops any
        // translation.
        const QPointF shift = device.map(offset) - device.map(QPointF(0, 0));
        const ThemeBlur::Kernel kernel = ThemeBlur::dropShadowKernel(radius * scale, int(samples * scale));
        const QImage shadow = ThemeBlur::shadowOf(content, kernel, color, transparentBorder);
        // The shadow image is larger than the content; half the extra width is taken as the margin
        // on each side and used for both axes. Content 100 wide and shadow 116 give margin 8,
        // drawn at shift − (8, 8).
        const qreal grow = (shadow.width() - content.width()) / 2.0;
        drawInPixels(painter, shift - QPointF(grow, grow), shadow, QPainter::CompositionMode_DestinationOver);
    }
};

class ColorFilterWork final : public ThemeLayerPass::Work {
public:
    QColor multiply;
    qreal saturation = 1;
    qreal contrast = 1;

    void run(QPainter *painter) const override
    {
        QImage content = layerPixels(painter);
        ThemeBlur::filter(content, multiply, saturation, contrast);
        // Source replaces the layer's pixels, alpha included, with the filtered copy.
        drawInPixels(painter, QPointF(0, 0), content, QPainter::CompositionMode_Source);
    }
};

} // namespace

ThemeLayerPass::ThemeLayerPass(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

QSGNode *ThemeLayerPass::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    // Other graphics APIs get no node, and any node left from before is deleted.
    if (!window() || window()->rendererInterface()->graphicsApi() != QSGRendererInterface::Software) {
        delete old;
        return nullptr;
    }
    auto *node = static_cast<PassNode *>(old);
    if (!node)
        node = new PassNode(window());
    // A new Work each time; DirtyMaterial makes the renderer paint the node again.
    node->work = work();
    node->box = boundingRect();
    node->markDirty(QSGNode::DirtyMaterial);
    return node;
}

void ThemeLayerPass::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The node's box comes from the bounding rect, so a resize schedules a new paint node.
    update();
}

ThemeLayerMask::ThemeLayerMask(QQuickItem *parent) : ThemeLayerPass(parent) {}

void ThemeLayerMask::setShape(ThemeShape *shape)
{
    if (shape == m_shape)
        return;
    // Drops the previous shape's connections before switching; m_shape is a QPointer and reads
    // null once the shape is destroyed.
    disconnect(m_outlineChanged);
    disconnect(m_widthChanged);
    disconnect(m_heightChanged);
    m_shape = shape;
    if (shape) {
        // Changes to the shape's outline or size run the pass again.
        m_outlineChanged = connect(shape, &ThemeShape::shapeChanged, this, &ThemeLayerMask::changed);
        m_widthChanged = connect(shape, &QQuickItem::widthChanged, this, &ThemeLayerMask::changed);
        m_heightChanged = connect(shape, &QQuickItem::heightChanged, this, &ThemeLayerMask::changed);
    }
    emit shapeChanged();
    changed();
}

std::shared_ptr<const ThemeLayerPass::Work> ThemeLayerMask::work() const
{
    if (!m_shape)
        return nullptr;
    bool mapped = false;
    const QTransform toPass = m_shape->itemTransform(const_cast<ThemeLayerMask *>(this), &mapped);
    // Without a mapping from the shape into the pass, there is no work.
    if (!mapped)
        return nullptr;
    QPainterPath outside;
    // The pass rect, grown by 2 points on each side, is combined with the mapped outline and
    // filled odd-even: what lies inside the rect and outside the outline gets erased.
    outside.addRect(boundingRect().adjusted(-2, -2, 2, 2));
    outside.addPath(toPass.map(m_shape->outline()));
    outside.setFillRule(Qt::OddEvenFill);
    return std::make_shared<MaskWork>(outside);
}

ThemeLayerShadow::ThemeLayerShadow(QQuickItem *parent) : ThemeLayerPass(parent) {}

void ThemeLayerShadow::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    emit settingsChanged();
    changed();
}

void ThemeLayerShadow::setSamples(int samples)
{
    if (samples == m_samples)
        return;
    m_samples = samples;
    emit settingsChanged();
    changed();
}

void ThemeLayerShadow::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit settingsChanged();
    changed();
}

void ThemeLayerShadow::setHorizontalOffset(qreal offset)
{
    if (qFuzzyCompare(offset, m_horizontalOffset))
        return;
    m_horizontalOffset = offset;
    emit settingsChanged();
    changed();
}

void ThemeLayerShadow::setVerticalOffset(qreal offset)
{
    if (qFuzzyCompare(offset, m_verticalOffset))
        return;
    m_verticalOffset = offset;
    emit settingsChanged();
    changed();
}

void ThemeLayerShadow::setTransparentBorder(bool transparent)
{
    if (transparent == m_transparentBorder)
        return;
    m_transparentBorder = transparent;
    emit settingsChanged();
    changed();
}

std::shared_ptr<const ThemeLayerPass::Work> ThemeLayerShadow::work() const
{
    // Each call copies the current settings, so later setter calls never alter a Work already
    // handed to the render thread.
    auto work = std::make_shared<ShadowWork>();
    work->radius = m_radius;
    work->samples = m_samples;
    work->color = m_color;
    // DropShadow moves its shadow by whole points.
    work->offset = QPointF(std::round(m_horizontalOffset), std::round(m_verticalOffset));
    work->transparentBorder = m_transparentBorder;
    return work;
}

ThemeLayerColorFilter::ThemeLayerColorFilter(QQuickItem *parent) : ThemeLayerPass(parent) {}

void ThemeLayerColorFilter::setMultiplyColor(const QColor &color)
{
    if (color == m_multiplyColor)
        return;
    m_multiplyColor = color;
    emit settingsChanged();
    changed();
}

void ThemeLayerColorFilter::setSaturation(qreal saturation)
{
    if (qFuzzyCompare(saturation, m_saturation))
        return;
    m_saturation = saturation;
    emit settingsChanged();
    changed();
}

void ThemeLayerColorFilter::setContrast(qreal contrast)
{
    if (qFuzzyCompare(contrast, m_contrast))
        return;
    m_contrast = contrast;
    emit settingsChanged();
    changed();
}

std::shared_ptr<const ThemeLayerPass::Work> ThemeLayerColorFilter::work() const
{
    auto work = std::make_shared<ColorFilterWork>();
    work->multiply = m_multiplyColor;
    work->saturation = m_saturation;
    work->contrast = m_contrast;
    return work;
}
