/*
 * Builds fonts whose family list ends with the colour emoji family, and sets the application font;
 * QML reaches the same functions through one shared singleton.
 */
#include "features/LookKit/ThemeFonts.h"

#include <QApplication>
#include <QGuiApplication>
#include <QJSEngine>
#include <QScreen>

#include <algorithm>
#include <cmath>

ThemeFonts *ThemeFonts::instance()
{
    // Made once and never deleted; create() hands QML this same instance.
    static auto *fonts = new ThemeFonts;
    return fonts;
}

ThemeFonts *ThemeFonts::create(QQmlEngine *, QJSEngine *)
{
    ThemeFonts *fonts = instance();
    QJSEngine::setObjectOwnership(fonts, QJSEngine::CppOwnership);
    return fonts;
}

QFont ThemeFonts::contentFont(const QString &family, qreal pixelSize, int weight)
{
    return fontWithFallbacks(family, {}, pixelSize, weight);
}

QFont ThemeFonts::fontWithFallbacks(const QString &family, const QStringList &fallbacks, qreal pixelSize, int weight)
{
    QFont font;
    font.setFamilies(QStringList{family} + fallbacks + QStringList{QString::fromLatin1(kEmojiFamily)});
    // Weight is clamped to 1–1000, the range QFont takes.
    font.setWeight(QFont::Weight(std::clamp(weight, 1, 1000)));
    // A size of zero or less keeps the default size.
    if (pixelSize <= 0)
        return font;
    // A whole size is set in pixels. A fractional one becomes points: 12.5 at 96 dpi gives 9.375
    // points.
    if (pixelSize == std::floor(pixelSize)) {
        font.setPixelSize(int(pixelSize));
    } else {
        const QScreen *screen = QGuiApplication::primaryScreen();
        const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
        font.setPointSizeF(pixelSize * 72.0 / dpi);
    }
    return font;
}

void ThemeFonts::installApplicationFont()
{
    QFont font = QGuiApplication::font();
    font.setFamilies({QString::fromLatin1(kSystemFamily)});
    // A widget application takes the font through QApplication, so widgets get it too.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::setFont(font);
    else
        QGuiApplication::setFont(font);
}
