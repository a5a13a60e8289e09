#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The faint scatter of tilted hairlines on the Wabi-sabi panel: twelve short strokes, each
// placed at fractions of the panel's width and height, with a length in points and a tilt in
// degrees (clockwise). A wider or narrower panel moves the strokes with it; their lengths and
// tilts stay.
//
//   ThemePattern { kind: ThemePattern.Marks; marks: WabiSabiHairlines.marks() }
class WabiSabiHairlines : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    struct Stroke {
        qreal x;      // fraction of the width
        qreal y;      // fraction of the height
        qreal length; // points
        qreal angle;  // degrees, clockwise
    };

    // Each stroke is a 1-point-wide capsule standing upright before it is turned.
    static constexpr qreal kWidth = 1;

    static WabiSabiHairlines *create(QQmlEngine *, QJSEngine *);

    static const QList<Stroke> &strokes();
    // Where stroke `stroke`'s centre lies on a panel of `size`.
    static QPointF centre(const Stroke &stroke, QSizeF size);

    // The strokes as ThemePattern's marks, centred at their fractions.
    Q_INVOKABLE static QVariantList marks();

private:
    WabiSabiHairlines() = default;
};
