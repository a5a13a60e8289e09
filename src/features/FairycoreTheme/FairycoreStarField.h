#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QSizeF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The twenty fixed stars of the Fairycore panel. Each stands at a fraction of the panel's width
// and height, so the field follows the panel's size, while its diameter stays as given.
//
//   FairycoreStarField.stars(width, height)   the stars as QML reads them: id, x, y, size, color
class FairycoreStarField : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    struct Star {
        int id = 0;
        // The top-leading corner of the star's box, in the panel.
        qreal x = 0;
        qreal y = 0;
        qreal size = 0;
        QColor color;
    };

    static FairycoreStarField *create(QQmlEngine *, QJSEngine *);

    // The stars of a panel of `size`, in table order.
    static QList<Star> all(const QSizeF &size);
    Q_INVOKABLE static QVariantList stars(qreal width, qreal height);

private:
    FairycoreStarField() = default;
};
