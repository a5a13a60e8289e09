#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

// Makes a mouse wheel scroll a horizontal Flickable: a wheel step, vertical or horizontal,
// moves the content sideways by three times the usual distance. Pixel-precise scrolling (a
// touchpad) passes through unchanged.
class ThemeHorizontalWheelScrollView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(qreal scrollSpeedMultiplier READ scrollSpeedMultiplier CONSTANT)

public:
    static constexpr qreal kScrollSpeedMultiplier = 3.0;
    // One notch of a wheel (an angle of 120 eighths of a degree) is one line of 24 pixels.
    static constexpr int kNotchAngle = 120;
    static constexpr qreal kLinePixels = 24;

    explicit ThemeHorizontalWheelScrollView(QObject *parent = nullptr);

    QQuickItem *target() const { return m_target; }
    void setTarget(QQuickItem *target);
    qreal scrollSpeedMultiplier() const { return kScrollSpeedMultiplier; }

    // How far a wheel event moves the content to the right, in pixels; nothing for events
    // left to the standard handling (pixel-precise ones, or no movement at all).
    static std::optional<qreal> horizontalDistance(QPoint angleDelta, QPoint pixelDelta);

signals:
    void targetChanged();
    // A wheel step moved the content.
    void scrolled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QQuickItem> m_target;
};
