#include "features/LookKit/ThemeRectangularGlow.h"

#include "features/LookKit/ThemeTextures.h"

#include <QQuickWindow>
#include <QSGImageNode>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Columns (and rows) of flat middle in a nine-patch texture: more than one, so that filtering
// at the stretched middle's border reads the same value on both sides.
constexpr int kMiddlePixels = 4;

// The colour `color` at premultiplied opacity `opacity`, as a pixel.
QRgb premultiplied(const QColor &color, qreal opacity)
{
    const qreal alpha = color.alphaF() * opacity;
    return qRgba(qRound(color.redF() * alpha * 255), qRound(color.greenF() * alpha * 255),
                 qRound(color.blueF() * alpha * 255), qRound(alpha * 255));
}

// The factor of each pixel along one axis of `pixels` pixels, for a fall-off of `falloff`
// pixels from both ends; the middle is 1.
std::vector<qreal> axisFactors(int pixels, qreal falloff)
{
    std::vector<qreal> factors(std::max(0, pixels));
    for (int i = 0; i < pixels; ++i) {
        const qreal fromNear = i + 0.5;
        const qreal fromFar = pixels - i - 0.5;
        factors[i] = ThemeRectangularGlow::edgeFactor(std::min(fromNear, fromFar), falloff);
    }
    return factors;
}

QImage paintGlow(int width, int height, qreal falloff, const QColor &color)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    const std::vector<qreal> columns = axisFactors(width, falloff);
    const std::vector<qreal> rows = axisFactors(height, falloff);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const qreal factor = columns[x] * rows[y];
            line[x] = premultiplied(color, factor * factor);
        }
    }
    return image;
}

// The glow's nodes: nine pieces of one texture under a plain node.
class GlowNode : public QSGNode {
public:
    explicit GlowNode(QQuickWindow *window) : m_window(window)
    {
        for (QSGImageNode *&piece : m_pieces) {
            piece = window->createImageNode();
            piece->setOwnsTexture(false);
            piece->setFiltering(QSGTexture::Linear);
            appendChildNode(piece);
        }
    }
    ~GlowNode() override
    {
        // The pieces go with the node; the texture with its last user.
        if (!m_key.isEmpty())
            ThemeTextures::release(m_window, m_key);
    }

    // Shows the texture of `key`, painting it with `paint` when no glow holds it yet.
    void show(const QByteArray &key, const std::function<QImage()> &paint)
    {
        if (key == m_key)
            return;
        QSGTexture *texture = ThemeTextures::acquire(m_window, key, paint);
        // The pieces let go of the old texture before it may be freed: setting a texture
        // compares the old material, which still points at it.
        for (QSGImageNode *piece : m_pieces)
            piece->setTexture(texture);
        if (!m_key.isEmpty())
            ThemeTextures::release(m_window, m_key);
        m_key = key;
    }

    // Places piece `index` (row by row) from `source` (texture pixels) at `target` (points);
    // an empty target hides it.
    void place(int index, const QRectF &source, const QRectF &target)
    {
        QSGImageNode *piece = m_pieces[index];
        piece->setSourceRect(source);
        piece->setRect(target.isEmpty() ? QRectF() : target);
    }

private:
    QQuickWindow *m_window;
    QByteArray m_key;
    std::array<QSGImageNode *, 9> m_pieces{};
};

} // namespace

ThemeRectangularGlow::ThemeRectangularGlow(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void ThemeRectangularGlow::setGlowRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_glowRadius))
        return;
    m_glowRadius = radius;
    emit glowRadiusChanged();
    update();
}

void ThemeRectangularGlow::setCornerRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_cornerRadius))
        return;
    m_cornerRadius = radius;
    emit cornerRadiusChanged();
    update();
}

void ThemeRectangularGlow::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void ThemeRectangularGlow::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

ThemeRectangularGlow::Extent ThemeRectangularGlow::extent(QSizeF size, qreal glowRadius, qreal cornerRadius)
{
    const qreal glow = std::max(qreal(0), glowRadius);
    const qreal largest = std::min(size.width(), size.height()) / 2 + glow;
    const qreal corner = std::clamp(cornerRadius, qreal(0), std::max(qreal(0), largest));
    const qreal grow = glow + corner;
    return {QRectF(-grow, -grow, size.width() + 2 * grow, size.height() + 2 * grow), glow + 2 * corner};
}

qreal ThemeRectangularGlow::edgeFactor(qreal distance, qreal falloff)
{
    if (falloff <= 0)
        return distance > 0 ? 1 : 0;
    const qreal t = std::clamp(distance / falloff, qreal(0), qreal(1));
    return t * t * (3 - 2 * t);
}

QSGNode *ThemeRectangularGlow::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    const Extent glow = extent(size(), m_glowRadius, m_cornerRadius);
    if (glow.box.isEmpty() || m_color.alpha() == 0 || width() < 0 || height() < 0) {
        delete old;
        return nullptr;
    }
    auto *node = static_cast<GlowNode *>(old);
    if (!node)
        node = new GlowNode(window());

    const qreal ratio = window()->effectiveDevicePixelRatio();
    const qreal falloff = glow.falloff * ratio;
    const int corner = int(std::ceil(falloff - 0.001));
    const int boxWidth = int(std::ceil(glow.box.width() * ratio - 0.001));
    const int boxHeight = int(std::ceil(glow.box.height() * ratio - 0.001));
    const QByteArray colour = m_color.name(QColor::HexArgb).toLatin1();
    const QRectF box = glow.box;

    if (boxWidth >= 2 * corner + kMiddlePixels && boxHeight >= 2 * corner + kMiddlePixels) {
        // Corners and edges from a small texture; the middle stretched.
        const int side = 2 * corner + kMiddlePixels;
        node->show("glow9:" + QByteArray::number(falloff, 'g', 6) + ':' + colour,
                   [&] { return paintGlow(side, side, falloff, m_color); });
        const qreal patch = corner / ratio;
        const qreal xs[] = {box.left(), box.left() + patch, box.right() - patch, box.right()};
        const qreal ys[] = {box.top(), box.top() + patch, box.bottom() - patch, box.bottom()};
        const qreal us[] = {0, qreal(corner), qreal(corner + kMiddlePixels), qreal(side)};
        // The stretched middle reads from the middle of the flat pixels only.
        const qreal middleInset = (kMiddlePixels - 1) / 2.0;
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                QRectF source(QPointF(us[column], us[row]), QPointF(us[column + 1], us[row + 1]));
                if (column == 1)
                    source.adjust(middleInset, 0, -middleInset, 0);
                if (row == 1)
                    source.adjust(0, middleInset, 0, -middleInset);
                node->place(row * 3 + column, source,
                            QRectF(QPointF(xs[column], ys[row]), QPointF(xs[column + 1], ys[row + 1])));
            }
        }
    } else {
        // Too small for its fall-off to reach a flat middle: one texture of its own size.
        node->show("glow1:" + QByteArray::number(falloff, 'g', 6) + ':' + QByteArray::number(boxWidth) + 'x' +
                       QByteArray::number(boxHeight) + ':' + colour,
                   [&] { return paintGlow(boxWidth, boxHeight, falloff, m_color); });
        node->place(0, QRectF(0, 0, boxWidth, boxHeight), box);
        for (int piece = 1; piece < 9; ++piece)
            node->place(piece, QRectF(), QRectF());
    }
    return node;
}
