#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// Text as the looks show it: upper-cased or capitalised for display only (the stored text is
// what every verb receives), and fractional font sizes, which font.pixelSize cannot hold.
//
//   ThemeText.upperCased(text)    full Unicode upper case ("straße" → "STRASSE")
//   ThemeText.capitalized(text)   each word's first character upper, the rest lower
//   ThemeText.firstCharacter(text)  the first user-perceived character ("👍🏽", "é"), or ""
//   ThemeText.pointSize(px)       the font.pointSize that draws px pixels on this screen
class ThemeText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static ThemeText *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE static QString upperCased(const QString &text);
    // Words are runs between white space, as the looks' capitalised names count them.
    Q_INVOKABLE static QString capitalized(const QString &text);
    // A letter box's letter: never half of a surrogate pair or a base without its marks.
    Q_INVOKABLE static QString firstCharacter(const QString &text);
    Q_INVOKABLE static qreal pointSize(qreal pixelSize);

private:
    ThemeText() = default;
};
