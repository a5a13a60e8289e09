/*
 * Static, stateless helpers for QML that re-case display text and turn pixel sizes into point
 * sizes.
 */
#include "features/LookKit/ThemeText.h"

#include "core/GraphemeText.h"

#include <QGuiApplication>
#include <QJSEngine>
#include <QScreen>

ThemeText *ThemeText::create(QQmlEngine *, QJSEngine *)
{
    return new ThemeText;
}

QString ThemeText::upperCased(const QString &text)
{
    return text.toUpper();
}

QString ThemeText::capitalized(const QString &text)
{
    QString result;
    result.reserve(text.size());
    bool wordStart = true;
    for (qsizetype i = 0; i < text.size();) {
        // A high surrogate and the unit after it are taken as one character, so a letter beyond
        // the basic plane is cased whole.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        const bool space = QChar::isSpace(character.toUcs4().value(0));
        result += space ? character : (wordStart ? character.toUpper() : character.toLower());
        wordStart = space;
        i += length;
    }
    return result;
}

QString ThemeText::firstCharacter(const QString &text)
{
    return GraphemeText::prefix(text, 1);
}

qreal ThemeText::pointSize(qreal pixelSize)
{
    // Fonts turn points into pixels at the primary screen's logical dots per inch.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInch() : 96;
    // At 96 dpi, 16 px gives 16 × 72 / 96 = 12 points; a zero or negative dpi falls back to 96.
    return pixelSize * 72 / (dpi > 0 ? dpi : 96);
}
