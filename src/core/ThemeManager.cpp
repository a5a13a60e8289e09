/*
 * Turns a theme identifier into a new metrics object, or a DefaultTheme for any identifier missing
 * from the catalogue; currentTheme() does the same for the stored uiTheme.
 */
#include "core/ThemeManager.h"

#include "core/Settings/SettingsManager.h"
#include "core/Theme/ThemeFamilies.h"
#include "core/Theme/Themes.h"

std::unique_ptr<BaseTheme> ThemeManager::theme(const QString &identifier)
{
    if (const ThemeFamilies::Theme *known = ThemeFamilies::find(identifier))
        return known->makeMetrics();
    return std::make_unique<DefaultTheme>();
}

std::unique_ptr<BaseTheme> ThemeManager::currentTheme()
{
    return theme(SettingsManager::shared().settings().uiTheme);
}
