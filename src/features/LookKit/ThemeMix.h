#pragma once

#include <QColor>
#include <QJSValue>
#include <QObject>
#include <QVariant>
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
//   ThemeMix.look(idle, hover, selected, hoverAmount, selectionAmount, name)
//                                       one property of a card's or pill's typed state looks:
//                                       idle towards hover by hoverAmount, that towards selected by
//                                       selectionAmount (selected wins); a colour property mixes
//                                       as a colour, any other as a number. hover may be null where
//                                       a look has no hovered state. A name the looks lack, or a
//                                       look that is not an object, throws, so a misspelt key is an
//                                       error and never draws as undefined.
class ThemeMix : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static ThemeMix *create(QQmlEngine *, QJSEngine *engine);

    Q_INVOKABLE static qreal number(qreal from, qreal to, qreal amount);
    Q_INVOKABLE static QColor color(const QColor &from, const QColor &to, qreal amount);
    Q_INVOKABLE static QColor withAlpha(const QColor &color, qreal alpha);
    Q_INVOKABLE QVariant look(const QJSValue &idle, const QJSValue &hover, const QJSValue &selected, qreal hoverAmount,
                              qreal selectionAmount, const QString &name) const;

private:
    explicit ThemeMix(QJSEngine *engine);

    QJSEngine *m_engine;
};
