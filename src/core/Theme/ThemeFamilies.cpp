#include "core/Theme/ThemeFamilies.h"

#include <QStringList>

namespace {

QStringList &registeredPrefixes()
{
    static QStringList prefixes;
    return prefixes;
}

} // namespace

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

QString ThemeFamilies::drawingPrefixFor(const QString &identifier)
{
    const QString prefix = prefixFor(identifier);
    return isBuilt(prefix) ? prefix : QString::fromLatin1(kDefaultPrefix);
}

bool ThemeFamilies::isBuilt(const QString &prefix)
{
    return prefix == QLatin1String(kDefaultPrefix) || registeredPrefixes().contains(prefix);
}

void ThemeFamilies::registerBuilt(const QString &prefix)
{
    if (!registeredPrefixes().contains(prefix))
        registeredPrefixes().append(prefix);
}

QList<ThemeFamilies::Family> ThemeFamilies::built()
{
    QList<Family> families{{QStringLiteral("default"), QString::fromLatin1(kDefaultPrefix)}};
    for (const Family &family : styled()) {
        if (isBuilt(family.prefix))
            families.append(family);
    }
    return families;
}
