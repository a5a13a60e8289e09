#pragma once

#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The one font rule, where a view cannot just name a family.
//
// Every text that shows clip content (a card's body, a file name, a preview, an AI answer)
// takes its font from `ThemeFonts.content(family, size[, weight])`:
//
//     Text { text: clipText; font: ThemeFonts.content("JetBrains Mono", 13) }
//
// The font lists the named family first and "Noto Color Emoji" right after it, so emoji draw in
// colour and a ZWJ sequence (👩‍💻) stays one glyph; left to fontconfig, the first font that has
// a code point wins, often a one-colour symbol font, and a sequence falls apart. QML in Qt 6.4
// cannot list families itself, hence the function. A size with a fraction (12.5) becomes the
// equivalent point size for the screen. QML takes `font:` or `font.x:` on one object, not both:
// further properties go on the returned font, which keeps the families:
//
//     font: { const f = ThemeFonts.content("Inter", 12, Font.Light); f.italic = true; return f }
//
// A look whose text mixes scripts names the families to fall back on, in order, before the
// colour emoji, with `ThemeFonts.withFallbacks(family, fallbacks, size[, weight])`, so a
// character the first family lacks takes the form the look wants instead of fontconfig's pick
// (a Japanese 字 inside a serif text, not a Chinese one):
//
//     font: ThemeFonts.withFallbacks("Noto Serif", ["Noto Serif CJK JP"], 9, Font.Light)
//
// Other texts (labels, buttons, badges) name their family directly: Inter for the system font,
// Noto Serif for the serif design, JetBrains Mono for the monospaced one. Menus, dialogs and
// tooltips take Inter as the application font (`installApplicationFont()`).
class ThemeFonts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr const char *kSystemFamily = "Inter";
    static constexpr const char *kEmojiFamily = "Noto Color Emoji";

    static ThemeFonts *instance();
    static ThemeFonts *create(QQmlEngine *, QJSEngine *);

    // `family`, then the colour emoji, at `pixelSize` and `weight` (QFont::Weight, 100–900).
    static QFont contentFont(const QString &family, qreal pixelSize, int weight = QFont::Normal);
    Q_INVOKABLE QFont content(const QString &family, qreal pixelSize, int weight = QFont::Normal) const
    {
        return contentFont(family, pixelSize, weight);
    }
    // `family`, then each of `fallbacks` in order, then the colour emoji.
    static QFont fontWithFallbacks(const QString &family, const QStringList &fallbacks, qreal pixelSize,
                                   int weight = QFont::Normal);
    Q_INVOKABLE QFont withFallbacks(const QString &family, const QStringList &fallbacks, qreal pixelSize,
                                    int weight = QFont::Normal) const
    {
        return fontWithFallbacks(family, fallbacks, pixelSize, weight);
    }

    // Makes Inter the application font at the desktop's size; class fonts the desktop set for
    // menus, tooltips and the like give way to it.
    static void installApplicationFont();

private:
    ThemeFonts() = default;
};
