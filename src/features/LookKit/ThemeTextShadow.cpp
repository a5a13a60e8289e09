/*
 * Paints a blurred copy of its parent Text's single line where the Text draws it. followParent,
 * run at construction and on reparenting, connects the notify signals of the parent's layout
 * properties to shadowMoved so that any change repaints. line rebuilds the shown string, font and
 * baseline from those properties, and both paintKey and paintContent start from it.
 */
#include "features/LookKit/ThemeTextShadow.h"

#include "features/LookKit/ThemeBlur.h"

#include <QFontMetricsF>
#include <QMetaProperty>
#include <QPainter>

#include <cmath>

namespace {

// What of the parent Text shapes its line.
constexpr const char *kParentProperties[] = {
    "text", "font", "elide", "effectiveHorizontalAlignment", "leftPadding", "rightPadding", "topPadding", "width"};

} // namespace

ThemeTextShadow::ThemeTextShadow(QQuickItem *parent) : ThemePaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    followParent(parent);
}

void ThemeTextShadow::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit shadowChanged();
    repaint();
}

void ThemeTextShadow::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    emit shadowChanged();
    repaint();
}

void ThemeTextShadow::setSamples(int samples)
{
    if (samples == m_samples)
        return;
    m_samples = samples;
    emit shadowChanged();
    repaint();
}

void ThemeTextShadow::setHorizontalOffset(qreal offset)
{
    if (qFuzzyCompare(offset, m_horizontalOffset))
        return;
    m_horizontalOffset = offset;
    emit shadowChanged();
    repaint();
}

void ThemeTextShadow::setVerticalOffset(qreal offset)
{
    if (qFuzzyCompare(offset, m_verticalOffset))
        return;
    m_verticalOffset = offset;
    emit shadowChanged();
    repaint();
}

void ThemeTextShadow::itemChange(ItemChange change, const ItemChangeData &value)
{
    ThemePaintedItem::itemChange(change, value);
    if (change == ItemParentHasChanged)
        followParent(value.item);
}

void ThemeTextShadow::followParent(QQuickItem *parent)
{
    // Connections to the previous parent go first, so an old Text no longer repaints this shadow.
    for (const QMetaObject::Connection &connection : std::as_const(m_parentChanges))
        disconnect(connection);
    m_parentChanges.clear();
    if (!parent)
        return;
    const QMetaObject *type = parent->metaObject();
    // connect with a QMetaMethod on both ends needs the slot as a meta-method, found here by its
    // signature.
    const int repaintIndex = metaObject()->indexOfMethod("shadowMoved()");
    for (const char *name : kParentProperties) {
        const QMetaProperty property = type->property(type->indexOfProperty(name));
        // Properties the parent lacks or cannot notify are skipped, so a parent that is not a Text
        // sends no updates.
        if (property.isValid() && property.hasNotifySignal())
            m_parentChanges << connect(parent, property.notifySignal(), this, metaObject()->method(repaintIndex));
    }
    repaint();
}

void ThemeTextShadow::shadowMoved()
{
    repaint();
}

ThemeTextShadow::Line ThemeTextShadow::line() const
{
    const QQuickItem *text = parentItem();
    // Without a parent the line is empty, which paintContent treats as nothing to draw.
    if (!text)
        return {};
    Line shown;
    shown.font = text->property("font").value<QFont>();
    const QFontMetricsF metrics(shown.font);
    const qreal left = text->property("leftPadding").toReal();
    const qreal right = text->property("rightPadding").toReal();
    // Padding wider than the Text leaves zero room rather than a negative width.
    const qreal room = std::max(qreal(0), text->width() - left - right);
    const auto elide = Qt::TextElideMode(text->property("elide").toInt());
    shown.text = text->property("text").toString();
    if (elide != Qt::ElideNone)
        shown.text = metrics.elidedText(shown.text, elide, room);
    const qreal advance = metrics.horizontalAdvance(shown.text);
    qreal x = left;
    const int alignment = text->property("effectiveHorizontalAlignment").toInt();
    // With left padding 4, room 100 and an advance of 60, right alignment puts x at 44 and
    // centring puts it at 24.
    if (alignment & Qt::AlignRight)
        x = left + room - advance;
    else if (alignment & Qt::AlignHCenter)
        x = left + (room - advance) / 2;
    shown.baseline = QPointF(x, text->property("topPadding").toReal() + metrics.ascent());
    return shown;
}

qreal ThemeTextShadow::overflow() const
{
    // The blur's reach past the glyphs' box, which the parent's box may cut close.
    return std::ceil(m_radius + 2 + std::max(std::abs(m_horizontalOffset), std::abs(m_verticalOffset)));
}

QByteArray ThemeTextShadow::paintKey() const
{
    const Line shown = line();
    // x() and y() belong in the key because the glyphs are drawn at the item's negative position,
    // so shadows at different spots paint differently.
    return "textShadow:" + shown.text.toUtf8() + '|' + shown.font.toString().toUtf8() + '|' +
           QByteArray::number(shown.baseline.x()) + ',' + QByteArray::number(shown.baseline.y()) + '|' +
           m_color.name(QColor::HexArgb).toLatin1() + '|' + QByteArray::number(m_radius) + '/' +
           QByteArray::number(m_samples) + '|' + QByteArray::number(m_horizontalOffset) + ',' +
           QByteArray::number(m_verticalOffset) + '|' + QByteArray::number(x()) + ',' + QByteArray::number(y());
}

void ThemeTextShadow::paintContent(QPainter *painter)
{
    const Line shown = line();
    if (shown.text.isEmpty() || m_color.alpha() == 0)
        return;
    const qreal ratio = devicePixelRatio();
    // Radius and samples are scaled to device pixels: at ratio 2, radius 4 and 9 samples become 8
    // and 18.
    const ThemeBlur::Kernel kernel = ThemeBlur::dropShadowKernel(m_radius * ratio, int(m_samples * ratio));
    // The item may lie anywhere in its Text; the line is placed in the Text's coordinates.
    const QPointF origin(-x(), -y());
    // The callback draws the line in black through the painter it is handed; the colour and the
    // offset, rounded to whole points and then scaled, go to paintShadow beside it.
    ThemeBlur::paintShadow(
        painter,
        [&](QPainter *through) {
            through->setPen(Qt::black);
            through->setFont(shown.font);
            through->drawText(origin + shown.baseline, shown.text);
        },
        kernel, m_color, QPointF(std::round(m_horizontalOffset), std::round(m_verticalOffset)) * ratio);
}
