#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The colour of text written on a coloured ground that changes with the clip or the folder (an
// application's or a folder's palette colour): of a look's light and dark ink, the one that
// stands out more from that ground. With white and black one of the two always reads at 4.58:1
// or better, whatever the ground.
//
//     color: ThemeInk.on(header.content.accentColor)                       // white or black
//     color: ThemeInk.on(pill.pillColor, "white", header.colors.inkBlack)  // a look's own inks
class ThemeInk : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static ThemeInk *create(QQmlEngine *, QJSEngine *);

    // The contrast of `ink` (at its own alpha, laid over the opaque `ground`) against that
    // ground, as the accessibility guidelines reckon it: from 1 (none) to 21 (black on white).
    Q_INVOKABLE static double contrast(const QColor &ink, const QColor &ground);
    // `light` or `dark`, whichever contrasts more with `ground` (`light` on a tie).
    Q_INVOKABLE static QColor on(const QColor &ground, const QColor &light = QColor(Qt::white),
                                 const QColor &dark = QColor(Qt::black));

private:
    ThemeInk() = default;
};
