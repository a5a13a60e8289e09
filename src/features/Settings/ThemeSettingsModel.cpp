#include "features/Settings/ThemeSettingsModel.h"

#include "core/AppState.h"
#include "core/Settings/SettingsManager.h"
#include "features/ThemeShared/QmlAppState.h"
#include "windows/WindowManager.h"

const QList<ThemeSettingsModel::Theme> &ThemeSettingsModel::table()
{
    static const QList<Theme> themes = {
        {"default", "Default"},
        {"cyberpunk", "Cyberpunk"},
        {"hackerterminal", "Hacker Terminal"},
        {"liquidglass", "Liquid Glass"},
        {"wabisabi", "Wabi-sabi"},
        {"classicmac", "Classic Mac"},
        {"linear", "Linear"},
        {"glassmorphism", "Glassmorphism"},
        {"pixelart", "Pixel Art"},
        {"steampunk", "Steampunk"},
        {"brutalism", "Brutalism"},
        {"skeuomorphic", "Skeuomorphic"},
        {"frutigeraero", "Frutiger Aero"},
        {"sanriocore", "Sanriocore"},
        {"y2kchrome", "Y2K Chrome"},
        {"coquette", "Coquette"},
        {"fairycore", "Fairycore"},
        {"decora", "Decora"},
    };
    return themes;
}

ThemeSettingsModel::ThemeSettingsModel(QObject *parent)
    : QObject(parent), m_selectedTheme(SettingsManager::shared().settings().uiTheme)
{
}

QVariantList ThemeSettingsModel::themes() const
{
    QVariantList rows;
    for (const Theme &theme : table())
        rows.append(QVariantMap{{QStringLiteral("id"), QString::fromLatin1(theme.id)},
                                {QStringLiteral("name"), QString::fromLatin1(theme.name)}});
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
