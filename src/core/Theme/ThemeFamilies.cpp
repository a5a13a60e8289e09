/*
 * Holds the theme catalogue as one constant table and builds two lists from it, each once on first
 * use: the identifiers and the styled families. Lookups walk the table by exact string comparison.
 * The set of built families is kept apart, in a list that registerBuilt() grows while the program
 * runs. So isBuilt(), drawingPrefixFor() and built() answer from that list as it stands at the
 * moment of the call, while the lists cached from the table never change.
 */
#include "core/Theme/ThemeFamilies.h"

#include "core/Theme/Themes.h"

namespace {

// One instance per metrics class gives each table row a plain function pointer for makeMetrics;
// every call returns a new object that the caller owns.
template <typename Metrics> std::unique_ptr<BaseTheme> make()
{
    return std::make_unique<Metrics>();
}

QStringList &registeredPrefixes()
{
    // Starts empty and is only ever appended to by registerBuilt(), so a family once registered
    // stays built for the rest of the run.
    static QStringList prefixes;
    return prefixes;
}

} // namespace

// Row order carries over into identifiers(), styled() and built(). The default row takes its
// prefix from kDefaultPrefix, so it matches the fallback that prefixFor() returns.
const QList<ThemeFamilies::Theme> &ThemeFamilies::themes()
{
    // clang-format off
    static const QList<Theme> themes{
        {QStringLiteral("default"),        QStringLiteral("Default"),         QString::fromLatin1(kDefaultPrefix),  make<DefaultTheme>},
        {QStringLiteral("cyberpunk"),      QStringLiteral("Cyberpunk"),       QStringLiteral("Cyberpunk"),          make<CyberpunkTheme>},
        {QStringLiteral("hackerterminal"), QStringLiteral("Hacker Terminal"), QStringLiteral("HackerTerminal"),     make<HackerTerminalTheme>},
        {QStringLiteral("liquidglass"),    QStringLiteral("Liquid Glass"),    QStringLiteral("LiquidGlass"),        make<LiquidGlassTheme>},
        {QStringLiteral("wabisabi"),       QStringLiteral("Wabi-sabi"),       QStringLiteral("WabiSabi"),           make<WabiSabiTheme>},
        {QStringLiteral("classicmac"),     QStringLiteral("Classic Mac"),     QStringLiteral("ClassicMac"),         make<ClassicMacTheme>},
        {QStringLiteral("linear"),         QStringLiteral("Linear"),          QStringLiteral("Linear"),             make<LinearTheme>},
        {QStringLiteral("glassmorphism"),  QStringLiteral("Glassmorphism"),   QStringLiteral("Glassmorphism"),      make<GlassmorphismTheme>},
        {QStringLiteral("pixelart"),       QStringLiteral("Pixel Art"),       QStringLiteral("PixelArt"),           make<PixelArtTheme>},
        {QStringLiteral("steampunk"),      QStringLiteral("Steampunk"),       QStringLiteral("Steampunk"),          make<SteampunkTheme>},
        {QStringLiteral("brutalism"),      QStringLiteral("Brutalism"),       QStringLiteral("Brutalism"),          make<BrutalismTheme>},
        {QStringLiteral("skeuomorphic"),   QStringLiteral("Skeuomorphic"),    QStringLiteral("Skeuomorphic"),       make<SkeuomorphicTheme>},
        {QStringLiteral("frutigeraero"),   QStringLiteral("Frutiger Aero"),   QStringLiteral("FrutigerAero"),       make<FrutigerAeroTheme>},
        {QStringLiteral("sanriocore"),     QStringLiteral("Sanriocore"),      QStringLiteral("Sanriocore"),         make<SanriocoreTheme>},
        {QStringLiteral("y2kchrome"),      QStringLiteral("Y2K Chrome"),      QStringLiteral("Y2KChrome"),          make<Y2KChromeTheme>},
        {QStringLiteral("coquette"),       QStringLiteral("Coquette"),        QStringLiteral("Coquette"),           make<CoquetteTheme>},
        {QStringLiteral("fairycore"),      QStringLiteral("Fairycore"),       QStringLiteral("Fairycore"),          make<FairycoreTheme>},
        {QStringLiteral("decora"),         QStringLiteral("Decora"),          QStringLiteral("Decora"),             make<DecoraTheme>},
    };
    // clang-format on
    return themes;
}

const QStringList &ThemeFamilies::identifiers()
{
    // The lambda runs only on the first call; the result cannot drift from themes(), because the
    // table is constant once made.
    static const QStringList identifiers = [] {
        QStringList list;
        for (const Theme &theme : themes())
            list.append(theme.identifier);
        return list;
    }();
    return identifiers;
}

const ThemeFamilies::Theme *ThemeFamilies::find(const QString &identifier)
{
    // A linear scan of the eighteen rows. The returned pointer points into the static table and
    // stays valid for the whole run; "Default" or "" finds nothing and yields nullptr.
    for (const Theme &theme : themes()) {
        if (theme.identifier == identifier)
            return &theme;
    }
    return nullptr;
}

const QList<ThemeFamilies::Family> &ThemeFamilies::styled()
{
    static const QList<Family> families = [] {
        QList<Family> list;
        for (const Theme &theme : themes()) {
            // Filters by identifier, not by prefix, so exactly the one "default" row is left out
            // and seventeen remain.
            if (theme.identifier != QLatin1String(kDefaultIdentifier))
                list.append({theme.identifier, theme.prefix});
        }
        return list;
    }();
    return families;
}

QString ThemeFamilies::prefixFor(const QString &identifier)
{
    const Theme *theme = find(identifier);
    // Any identifier not in the table, such as "" or "CYBERPUNK", falls back to "DefaultSystem".
    return theme ? theme->prefix : QString::fromLatin1(kDefaultPrefix);
}

QString ThemeFamilies::drawingPrefixFor(const QString &identifier)
{
    const QString prefix = prefixFor(identifier);
    // For example, "cyberpunk" yields "DefaultSystem" until "Cyberpunk" has been registered, and
    // "Cyberpunk" afterwards.
    return isBuilt(prefix) ? prefix : QString::fromLatin1(kDefaultPrefix);
}

bool ThemeFamilies::isBuilt(const QString &prefix)
{
    // The default prefix counts as built without ever being registered.
    return prefix == QLatin1String(kDefaultPrefix) || registeredPrefixes().contains(prefix);
}

void ThemeFamilies::registerBuilt(const QString &prefix)
{
    // The check keeps each prefix only once, which is why calling this again with the same prefix
    // changes nothing.
    if (!registeredPrefixes().contains(prefix))
        registeredPrefixes().append(prefix);
}

QList<ThemeFamilies::Family> ThemeFamilies::built()
{
    // Made anew on each call, unlike styled(), so it reflects the registrations made so far; the
    // order follows the catalogue, not the order in which families were registered.
    QList<Family> families{{QString::fromLatin1(kDefaultIdentifier), QString::fromLatin1(kDefaultPrefix)}};
    for (const Family &family : styled()) {
        if (isBuilt(family.prefix))
            families.append(family);
    }
    return families;
}
