#include "core/Theme/ThemeFamilies.h"

#include <QFile>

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

QUrl ThemeFamilies::viewUrl(const QString &prefix)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Quellbox/features/%1Theme/%2.qml").arg(prefix, viewName(prefix)));
}

bool ThemeFamilies::isBuilt(const QString &prefix)
{
    if (prefix == QLatin1String(kDefaultPrefix))
        return true;
    return QFile::exists(QLatin1Char(':') + viewUrl(prefix).path());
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
