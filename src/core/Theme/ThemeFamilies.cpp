#include "core/Theme/ThemeFamilies.h"

const QList<ThemeFamilies::Family> &ThemeFamilies::styled()
{
    static const QList<Family> families{
        {QStringLiteral("cyberpunk"), QStringLiteral("Cyberpunk")},
        {QStringLiteral("pixelart"), QStringLiteral("PixelArt")},
        {QStringLiteral("linear"), QStringLiteral("Linear")},
        {QStringLiteral("classicmac"), QStringLiteral("ClassicMac")},
        {QStringLiteral("steampunk"), QStringLiteral("Steampunk")},
        {QStringLiteral("glassmorphism"), QStringLiteral("Glassmorphism")},
        {QStringLiteral("brutalism"), QStringLiteral("Brutalism")},
        {QStringLiteral("hackerterminal"), QStringLiteral("HackerTerminal")},
        {QStringLiteral("skeuomorphic"), QStringLiteral("Skeuomorphic")},
        {QStringLiteral("frutigeraero"), QStringLiteral("FrutigerAero")},
        {QStringLiteral("wabisabi"), QStringLiteral("WabiSabi")},
        {QStringLiteral("liquidglass"), QStringLiteral("LiquidGlass")},
        {QStringLiteral("sanriocore"), QStringLiteral("Sanriocore")},
        {QStringLiteral("y2kchrome"), QStringLiteral("Y2KChrome")},
        {QStringLiteral("coquette"), QStringLiteral("Coquette")},
        {QStringLiteral("fairycore"), QStringLiteral("Fairycore")},
        {QStringLiteral("decora"), QStringLiteral("Decora")},
    };
    return families;
}

QString ThemeFamilies::prefixFor(const QString &identifier)
{
    for (const Family &family : styled()) {
        if (family.identifier == identifier)
            return family.prefix;
    }
    return QString::fromLatin1(kDefaultPrefix);
}
