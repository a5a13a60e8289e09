#include "core/ThemeManager.h"

#include "core/Settings/SettingsManager.h"
#include "core/Theme/Themes.h"

#include <utility>

namespace {

using Factory = std::unique_ptr<BaseTheme> (*)();

template <typename Theme> std::unique_ptr<BaseTheme> make()
{
    return std::make_unique<Theme>();
}

const std::pair<QStringView, Factory> kStyledThemes[] = {
    {u"cyberpunk", make<CyberpunkTheme>},
    {u"pixelart", make<PixelArtTheme>},
    {u"linear", make<LinearTheme>},
    {u"classicmac", make<ClassicMacTheme>},
    {u"steampunk", make<SteampunkTheme>},
    {u"glassmorphism", make<GlassmorphismTheme>},
    {u"brutalism", make<BrutalismTheme>},
    {u"hackerterminal", make<HackerTerminalTheme>},
    {u"skeuomorphic", make<SkeuomorphicTheme>},
    {u"frutigeraero", make<FrutigerAeroTheme>},
    {u"wabisabi", make<WabiSabiTheme>},
    {u"liquidglass", make<LiquidGlassTheme>},
    {u"sanriocore", make<SanriocoreTheme>},
    {u"y2kchrome", make<Y2KChromeTheme>},
    {u"coquette", make<CoquetteTheme>},
    {u"fairycore", make<FairycoreTheme>},
    {u"decora", make<DecoraTheme>},
};

} // namespace

std::unique_ptr<BaseTheme> ThemeManager::theme(const QString &identifier)
{
    for (const auto &[styled, factory] : kStyledThemes) {
        if (identifier == styled)
            return factory();
    }
    return std::make_unique<DefaultTheme>();
}

std::unique_ptr<BaseTheme> ThemeManager::currentTheme()
{
    return theme(SettingsManager::shared().settings().uiTheme);
}
