#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

class QJSEngine;
class QQmlEngine;

// The per-clip details of a Fairycore card: where its two "✦" sparkles stand and how strongly
// each dot of the dotted rule under its header shows.
//
// positions(h) takes h, the magnitude of the clip's hash (as the card's motif pick takes it):
// each product wraps in 64 bits and is read back as signed, so the remainder of a large hash
// is often negative and a sparkle may stand past the card's leading edge, where the card cuts
// it. Points are in the card's terms: a sparkle at (x, y) is drawn (x − 110, y − 99) from the
// card's centre.
//
//   FairycoreSparkles.positionsFor(content.uuid)   the two points, as QML reads them
//   FairycoreSparkles.dotOpacity(i)                dot i's opacity (0 ≤ i < dotCount)
//   FairycoreSparkles.clearOf(centre, size, boxes)  where a sparkle wanted at `centre` stands,
//                                                   stepped aside from the texts' boxes
class FairycoreSparkles : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int dotCount READ dotCount CONSTANT)

public:
    static constexpr int kDotCount = 28;

    static FairycoreSparkles *create(QQmlEngine *, QJSEngine *);

    static QList<QPointF> positions(quint64 hashMagnitude);
    // The two points of the clip with this uuid, each a QPointF.
    Q_INVOKABLE static QVariantList positionsFor(const QString &uuid);
    Q_INVOKABLE static qreal dotOpacity(int index);
    // A sparkle behind a text would blur its letters: it steps sideways off every box (rects).
    Q_INVOKABLE static QPointF clearOf(QPointF centre, QSizeF size, const QVariantList &textBoxes);
    static int dotCount() { return kDotCount; }

private:
    FairycoreSparkles() = default;
};
