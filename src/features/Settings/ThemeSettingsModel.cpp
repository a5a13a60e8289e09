#include "features/Settings/ThemeSettingsModel.h"

#include "core/Settings/SettingsManager.h"
#include "core/Theme/ThemeFamilies.h"

ThemeSettingsModel::ThemeSettingsModel(QObject *parent)
    : QObject(parent), m_selectedTheme(SettingsManager::shared().settings().uiTheme)
{
}

QVariantList ThemeSettingsModel::themes() const
{
    QVariantList rows;
    for (const ThemeFamilies::Theme &theme : ThemeFamilies::themes())
        rows.append(QVariantMap{{QStringLiteral("id"), theme.identifier}, {QStringLiteral("name"), theme.displayName}});
    return rows;
}

void ThemeSettingsModel::setSelectedTheme(const QString &id)
{
    if (id == m_selectedTheme)
        return;
    m_selectedTheme = id;
    emit selectedThemeChanged();
}

void ThemeSettingsModel::appeared()
{
    setSelectedTheme(SettingsManager::shared().settings().uiTheme);
}

void ThemeSettingsModel::selectTheme(const QString &id)
{
    setSelectedTheme(id);
    // Only stored: the settings are the theme's one source, and the root view, the metrics and
    // the panel's window follow them.
    SettingsManager::shared().chooseUiTheme(id);
}
