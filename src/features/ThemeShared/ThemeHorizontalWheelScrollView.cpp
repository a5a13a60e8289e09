/*
 * Filters the wheel events of one target Flickable and turns each notch into a sideways move of
 * its contentX, clamped to the content's extent. Events it does not handle pass on untouched to
 * the target's own handling.
 */
#include "features/ThemeShared/ThemeHorizontalWheelScrollView.h"

#include <QWheelEvent>

#include <algorithm>

ThemeHorizontalWheelScrollView::ThemeHorizontalWheelScrollView(QObject *parent) : QObject(parent) {}

void ThemeHorizontalWheelScrollView::setTarget(QQuickItem *target)
{
    if (m_target == target)
        return;
    // Switching targets takes the filter off the old one, so only one item is watched at a time.
    if (m_target)
        m_target->removeEventFilter(this);
    m_target = target;
    if (m_target)
        m_target->installEventFilter(this);
    emit targetChanged();
}

std::optional<qreal> ThemeHorizontalWheelScrollView::horizontalDistance(QPoint angleDelta, QPoint pixelDelta)
{
    if (!pixelDelta.isNull())
        return std::nullopt;
    // A wheel that turns only vertically scrolls sideways; a horizontal step keeps its own.
    const int delta = angleDelta.x() != 0 ? angleDelta.x() : angleDelta.y();
    if (delta == 0)
        return std::nullopt;
    // Turning the wheel up (or tilting it left) goes back towards the newest clips.
    return -qreal(delta) / kNotchAngle * kLinePixels * kScrollSpeedMultiplier;
}

bool ThemeHorizontalWheelScrollView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_target || event->type() != QEvent::Wheel)
        return false;
    const auto *wheel = static_cast<QWheelEvent *>(event);
    const std::optional<qreal> distance = horizontalDistance(wheel->angleDelta(), wheel->pixelDelta());
    if (!distance)
        return false;
    // The bounds come from Flickable's properties read by name. With originX 0, no margins,
    // contentWidth 1000 and width 400, contentX stays within 0 to 600; content narrower than the
    // view pins it at the minimum.
    const qreal originX = m_target->property("originX").toReal();
    const qreal minimum = originX - m_target->property("leftMargin").toReal();
    const qreal maximum = std::max(minimum, originX + m_target->property("contentWidth").toReal() +
                                                m_target->property("rightMargin").toReal() - m_target->width());
    const qreal contentX = m_target->property("contentX").toReal();
    m_target->setProperty("contentX", std::clamp(contentX + *distance, minimum, maximum));
    // Accepting and returning true keeps the event from reaching the target's own wheel handling.
    event->accept();
    emit scrolled();
    return true;
}
