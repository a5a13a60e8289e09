#pragma once

#include <QColor>
#include <QList>
#include <QSizeF>

// The layout metrics a visual theme gives the shared strip, control bar and panel. The base
// values are the defaults; each theme's class overrides some of them. Lengths are in
// device-independent pixels, durations in seconds. Objects hold no state and never change.
class BaseTheme {
public:
    BaseTheme() = default;
    virtual ~BaseTheme() = default;
    BaseTheme(const BaseTheme &) = delete;
    BaseTheme &operator=(const BaseTheme &) = delete;

    // The two colours that stand for the theme in the theme picker.
    virtual QList<QColor> swatchColors() const
    {
        return {QColor::fromRgbF(0.9f, 0.9f, 0.92f), QColor::fromRgbF(0, 0.48f, 1)};
    }
    virtual qreal windowTopPadding() const { return 16; }
    virtual qreal controlBarHeight() const { return 28; }
    virtual qreal controlBarPaddingLeft() const { return 16; }
    virtual qreal controlBarPaddingRight() const { return 16; }
    virtual qreal collectionInsetTop() const { return 16; }
    virtual qreal collectionInsetBottom() const { return 16; }
    virtual qreal collectionInsetLeft() const { return 16; }
    virtual qreal collectionInsetRight() const { return 16; }
    virtual qreal minimumInteritemSpacing() const { return 16; }
    virtual qreal minimumLineSpacing() const { return 16; }
    virtual QSizeF cardSize() const { return {210, 198}; }
    // The length of the scroll that brings the selected card into view.
    virtual double selectionAnimationDuration() const { return 0.25; }

    // The height of the panel's content and of every theme container: top padding, control
    // bar, the strip's top inset, one card and the strip's bottom inset.
    qreal contentHeight() const
    {
        return windowTopPadding() + controlBarHeight() + collectionInsetTop() + cardSize().height() +
               collectionInsetBottom();
    }
};
