#include "features/LookKit/ThemePaintedItem.h"

#include "features/LookKit/ThemeTextures.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <algorithm>
#include <cmath>

namespace {

// One piece of a painting along an axis: texture lines [from, to) shown over painting lines
// [at, at + length).
struct Span {
    qreal from = 0;
    qreal to = 0;
    qreal at = 0;
    qreal length = 0;
};

// The pieces along an axis of `pixels` lines of which the texture left out [cut, cut + length):
// the lines before the cut as they are, the kept line of the run stretched over the cut, and the
// lines after it as they are.
QList<Span> spans(int pixels, int cut, int length)
{
    if (length <= 0)
        return {{0, qreal(pixels), 0, qreal(pixels)}};
    // The stretched piece reads between the centres of the run's two kept lines, which are
    // equal, so filtering never blends in a line beside them.
    return {{0, qreal(cut), 0, qreal(cut)},
            {cut - 0.5, cut + 0.5, qreal(cut), qreal(length)},
            {qreal(cut), qreal(pixels - length), qreal(cut + length), qreal(pixels - cut - length)}};
}

// Shows a shared texture, in up to nine pieces when it leaves repeated lines out, and gives it
// back when the scene drops the node. Its pieces are made with it: a node already in a scene
// takes no new children on the software renderer, which places only those it saw added with
// the item, so a texture in another number of pieces gets a new node.
class CanvasNode : public QSGNode {
public:
    CanvasNode(QQuickWindow *window, int pieces) : m_window(window)
    {
        for (int i = 0; i < pieces; ++i) {
            QSGImageNode *piece = window->createImageNode();
            piece->setOwnsTexture(false);
            piece->setFiltering(QSGTexture::Linear);
            appendChildNode(piece);
        }
    }
    ~CanvasNode() override
    {
        if (!m_key.isEmpty())
            ThemeTextures::release(m_window, m_key);
    }

    const QByteArray &key() const { return m_key; }

    // How many pieces a texture that leaves out `stretch` is shown in.
    static int piecesFor(const ThemeTextures::Stretch &stretch)
    {
        return (stretch.lengthX > 0 ? 3 : 1) * (stretch.lengthY > 0 ? 3 : 1);
    }

    // Shows `texture`, acquired for `key` and leaving out `stretch`, in place of its own, which
    // it gives back; as many pieces as the node was made with.
    void take(const QByteArray &key, QSGTexture *texture, const ThemeTextures::Stretch &stretch)
    {
        // The pieces let go of the old texture before it may be freed: setting a texture
        // compares the old material, which still points at it.
        for (QSGNode *piece = firstChild(); piece; piece = piece->nextSibling())
            static_cast<QSGImageNode *>(piece)->setTexture(texture);
        if (!m_key.isEmpty())
            ThemeTextures::release(m_window, m_key);
        m_key = key;
        m_stretch = stretch;
    }

    // Lays the pieces over `pixels` of painting at `scale` pixels a point.
    void place(QSize pixels, QSizeF scale)
    {
        const QList<Span> columns = spans(pixels.width(), m_stretch.cutX, m_stretch.lengthX);
        const QList<Span> rows = spans(pixels.height(), m_stretch.cutY, m_stretch.lengthY);
        auto *piece = static_cast<QSGImageNode *>(firstChild());
        for (const Span &row : rows) {
            for (const Span &column : columns) {
                if (!piece)
                    return;
                piece->setSourceRect(QRectF(QPointF(column.from, row.from), QPointF(column.to, row.to)));
                piece->setRect(QRectF(column.at / scale.width(), row.at / scale.height(), column.length / scale.width(),
                                      row.length / scale.height()));
                piece = static_cast<QSGImageNode *>(piece->nextSibling());
            }
        }
    }

private:
    QQuickWindow *m_window;
    QByteArray m_key;
    ThemeTextures::Stretch m_stretch;
};

} // namespace

// The texture the owner paints into: as large as the owner's box plus its overflow (or the
// part of that the owner's parent shows), placed so that the owner's coordinates hold inside it.
class ThemePaintedCanvas : public QQuickItem {
public:
    explicit ThemePaintedCanvas(ThemePaintedItem *owner) : QQuickItem(owner), m_owner(owner)
    {
        setFlag(ItemHasContents);
        setAcceptedMouseButtons(Qt::NoButton);
    }

    // Where the texture's top left lies in the owner's coordinates.
    QPointF origin;

    // The owner's look changed: paint it anew (a shared texture only if its key changed).
    void repaint()
    {
        ++m_generation;
        update();
    }

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override
    {
        const qreal ratio = window()->effectiveDevicePixelRatio();
        const qreal density = std::clamp(m_owner->textureDensity(), qreal(0.01), qreal(1));
        const QSize pixels(int(std::ceil(width() * ratio * density - 0.001)),
                           int(std::ceil(height() * ratio * density - 0.001)));
        if (pixels.isEmpty()) {
            delete old;
            return nullptr;
        }
        QByteArray key = m_owner->paintKey();
        // An item that shares nothing paints again at each change.
        if (key.isEmpty())
            key = "own:" + QByteArray::number(quintptr(this)) + ':' + QByteArray::number(m_generation);
        // Pixels a point: the screen's, or for a thinner painting as many as fill the canvas.
        const QSizeF scale =
            density < 1 ? QSizeF(pixels.width() / width(), pixels.height() / height()) : QSizeF(ratio, ratio);
        key += '|' + QByteArray::number(pixels.width()) + 'x' + QByteArray::number(pixels.height()) + '@' +
               QByteArray::number(scale.width()) + ',' + QByteArray::number(scale.height()) + '+' +
               QByteArray::number(origin.x()) + ',' + QByteArray::number(origin.y());
        auto *node = static_cast<CanvasNode *>(old);
        if (!node || node->key() != key) {
            ThemeTextures::Stretch stretch;
            QSGTexture *texture = ThemeTextures::acquire(
                window(), key,
                [&] {
                    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
                    image.fill(Qt::transparent);
                    QPainter painter(&image);
                    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                                           QPainter::SmoothPixmapTransform);
                    painter.scale(scale.width(), scale.height());
                    painter.translate(-origin);
                    m_owner->paintContent(&painter);
                    painter.end();
                    return image;
                },
                &stretch);
            const int pieces = CanvasNode::piecesFor(stretch);
            if (!node || node->childCount() != pieces) {
                // The new texture is held before the old node gives its own back.
                delete node;
                node = new CanvasNode(window(), pieces);
            }
            node->take(key, texture, stretch);
        }
        // Whole pixels at the screen's density, from the canvas's top left.
        node->place(pixels, scale);
        return node;
    }

private:
    ThemePaintedItem *m_owner;
    quint64 m_generation = 0;
};

ThemePaintedItem::ThemePaintedItem(QQuickItem *parent) : QQuickItem(parent), m_canvas(new ThemePaintedCanvas(this))
{
    m_canvas->setZ(-1);
}

int ThemePaintedItem::textureCount(const QQuickWindow *window)
{
    return ThemeTextures::count(window);
}

qint64 ThemePaintedItem::texturePixels(const QQuickWindow *window)
{
    return ThemeTextures::pixelCount(window);
}

qreal ThemePaintedItem::devicePixelRatio() const
{
    return window() ? window()->effectiveDevicePixelRatio() : 1.0;
}

void ThemePaintedItem::repaint()
{
    layoutCanvas();
    m_canvas->repaint();
}

void ThemePaintedItem::setCropToParent(bool crop)
{
    if (crop == m_cropToParent)
        return;
    m_cropToParent = crop;
    watchParent(parentItem());
    emit cropToParentChanged();
    repaint();
}

QRectF ThemePaintedItem::canvasRect() const
{
    return QRectF(m_canvas->position(), m_canvas->size());
}

void ThemePaintedItem::layoutCanvas()
{
    // Whole numbers of points from the item's origin keep the texture's pixels on the screen's.
    const qreal margin = std::ceil(std::max(qreal(0), overflow()));
    QRectF area(-margin, -margin, std::max(qreal(0), width()) + 2 * margin, std::max(qreal(0), height()) + 2 * margin);
    if (m_cropToParent && parentItem()) {
        const QRectF shown = mapRectFromItem(parentItem(), QRectF(0, 0, parentItem()->width(), parentItem()->height()));
        area = area.intersected(QRectF(QPointF(std::floor(shown.left()), std::floor(shown.top())),
                                       QPointF(std::ceil(shown.right()), std::ceil(shown.bottom()))));
        if (area.isEmpty())
            area = QRectF();
    }
    m_canvas->origin = area.topLeft();
    m_canvas->setPosition(area.topLeft());
    m_canvas->setSize(area.size());
}

void ThemePaintedItem::watchParent(QQuickItem *parent)
{
    disconnect(m_parentWidth);
    disconnect(m_parentHeight);
    if (!m_cropToParent || !parent)
        return;
    m_parentWidth = connect(parent, &QQuickItem::widthChanged, this, &ThemePaintedItem::repaint);
    m_parentHeight = connect(parent, &QQuickItem::heightChanged, this, &ThemePaintedItem::repaint);
}

void ThemePaintedItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A cropped canvas also follows the item's place in its parent.
    if (newGeometry.size() != oldGeometry.size() || (m_cropToParent && newGeometry.topLeft() != oldGeometry.topLeft()))
        repaint();
}

void ThemePaintedItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemParentHasChanged) {
        watchParent(value.item);
        if (m_cropToParent)
            repaint();
    }
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        repaint();
}
