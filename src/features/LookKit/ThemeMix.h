#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The one way the looks blend two states: a value or a colour part of the way from one to the
// other, as a card or pill turns hovered or selected.
//
//   ThemeMix.number(from, to, amount)   from + (to − from) × amount, not clamped: a size or a
//                                       glow follows a spring as it overshoots
//   ThemeMix.color(from, to, amount)    each of red, green, blue and alpha mixed with the amount
//                                       clamped to 0 … 1, so a spring never pushes a colour past
//                                       either end
//   ThemeMix.withAlpha(color, alpha)    the colour with its alpha set to alpha (clamped to 0 … 1),
//                                       as a look lays a palette colour on at its own opacity
class ThemeMix : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static ThemeMix *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE static qreal number(qreal from, qreal to, qreal amount);
    Q_INVOKABLE static QColor color(const QColor &from, const QColor &to, qreal amount);
    Q_INVOKABLE static QColor withAlpha(const QColor &color, qreal alpha);

private:
    ThemeMix() = default;
};
