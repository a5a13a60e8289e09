#pragma once

#include <QColor>
#include <QObject>
#include <QSizeF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The metrics of the theme chosen in the settings, for the views: each read asks
// ThemeManager afresh, and every change of the settings tells bindings to read again.
class ThemeMetrics : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList swatchColors READ swatchColors NOTIFY metricsChanged)
    Q_PROPERTY(qreal windowTopPadding READ windowTopPadding NOTIFY metricsChanged)
    Q_PROPERTY(qreal controlBarHeight READ controlBarHeight NOTIFY metricsChanged)
    Q_PROPERTY(qreal controlBarPaddingLeft READ controlBarPaddingLeft NOTIFY metricsChanged)
    Q_PROPERTY(qreal controlBarPaddingRight READ controlBarPaddingRight NOTIFY metricsChanged)
    Q_PROPERTY(qreal collectionInsetTop READ collectionInsetTop NOTIFY metricsChanged)
    Q_PROPERTY(qreal collectionInsetBottom READ collectionInsetBottom NOTIFY metricsChanged)
    Q_PROPERTY(qreal collectionInsetLeft READ collectionInsetLeft NOTIFY metricsChanged)
    Q_PROPERTY(qreal collectionInsetRight READ collectionInsetRight NOTIFY metricsChanged)
    Q_PROPERTY(qreal minimumInteritemSpacing READ minimumInteritemSpacing NOTIFY metricsChanged)
    Q_PROPERTY(qreal minimumLineSpacing READ minimumLineSpacing NOTIFY metricsChanged)
    Q_PROPERTY(QSizeF cardSize READ cardSize NOTIFY metricsChanged)
    Q_PROPERTY(double selectionAnimationDuration READ selectionAnimationDuration NOTIFY metricsChanged)
    Q_PROPERTY(qreal contentHeight READ contentHeight NOTIFY metricsChanged)

public:
    // The one instance, living until the process ends.
    static ThemeMetrics *instance();
    static ThemeMetrics *create(QQmlEngine *, QJSEngine *);

    QVariantList swatchColors() const;
    qreal windowTopPadding() const;
    qreal controlBarHeight() const;
    qreal controlBarPaddingLeft() const;
    qreal controlBarPaddingRight() const;
    qreal collectionInsetTop() const;
    qreal collectionInsetBottom() const;
    qreal collectionInsetLeft() const;
    qreal collectionInsetRight() const;
    qreal minimumInteritemSpacing() const;
    qreal minimumLineSpacing() const;
    QSizeF cardSize() const;
    double selectionAnimationDuration() const;
    // windowTopPadding + controlBarHeight + collectionInsetTop + card height + collectionInsetBottom.
    qreal contentHeight() const;

    // The theme picker's two colours for any theme identifier.
    Q_INVOKABLE QVariantList swatchColorsFor(const QString &identifier) const;

signals:
    void metricsChanged();

private:
    ThemeMetrics();
};
