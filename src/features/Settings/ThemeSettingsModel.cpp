#include "features/Settings/ThemeSettingsModel.h"

#include "core/AppState.h"
#include "core/Settings/SettingsManager.h"
#include "core/Theme/ThemeFamilies.h"
#include "features/ThemeShared/QmlAppState.h"
#include "windows/WindowManager.h"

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
    // Stored before the panel redraws: the new theme's views and the panel's height read the
    // theme from the settings. Saved even when it is the theme already stored.
    SettingsManager::shared().update([&id](AppSettings &settings) { settings.uiTheme = id; });
    if (AppState *state = QmlAppState::of(this))
        state->setUiTheme(id);
    WindowManager &windows = WindowManager::shared();
    if (windows.panel() && windows.panel()->isVisible())
        windows.positionPanel(true);
    else
        windows.show();
}
