#pragma once

#include <QColor>
#include <QJSValue>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// ThemeClipCardLogic for QML: the badge text, the file view's rows and the name colours, for
// a clip passed as the opaque value the clip list holds (AppState.clips elements, the strip
// model's `clipRecord` role). Made for an engine, it gives that engine the card kit's image sources.
class ThemeClipCardLogicQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ThemeClipCardLogic)
    QML_SINGLETON

public:
    explicit ThemeClipCardLogicQml(QObject *parent = nullptr);
    static ThemeClipCardLogicQml *create(QQmlEngine *engine, QJSEngine *);

    // The formatters are JavaScript functions taking the number and returning the badge.
    Q_INVOKABLE QString badgeText(const QVariant &clip, const QJSValue &imageFormatter,
                                  const QJSValue &textFormatter) const;
    // { rows: [{ path, name, sizeText, iconName, iconSource }], moreText }; no rows for anything
    // but a file clip. `iconSource` is the icon's image URL.
    Q_INVOKABLE QVariantMap fileView(const QVariant &clip) const;
    Q_INVOKABLE int appColorIndex(const QString &name) const;
    Q_INVOKABLE QColor appColor(const QString &name) const;
};
