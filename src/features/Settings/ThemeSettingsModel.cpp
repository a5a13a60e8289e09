#include "features/Settings/ThemeSettingsModel.h"

#include "core/Settings/SettingsManager.h"
#include "core/Theme/ThemeFamilies.h"
#include "windows/SettingsWindowManager.h"
#include "windows/StandardWindow.h"
#include "windows/WindowManager.h"

#include <algorithm>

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
    // The panel shows the theme over this window: a click on the next theme keeps it, and a
    // panel that shows for it leaves the keyboard here.
    WindowManager::shared().keepBeside(SettingsWindowManager::shared().window());
    // Only stored: the settings are the theme's one source, and the root view, the metrics and
    // the panel's window follow them (the panel shows at once).
    SettingsManager::shared().chooseUiTheme(id);
    WindowManager::shared().keepBeside(SettingsWindowManager::shared().window());
}

void ThemeSettingsModel::selectAdjacentTheme(int step)
{
    const QList<ThemeFamilies::Theme> &themes = ThemeFamilies::themes();
    if (themes.isEmpty() || step == 0)
        return;
    qsizetype current = -1;
    for (qsizetype i = 0; i < themes.size(); ++i) {
        if (themes.at(i).identifier == m_selectedTheme)
            current = i;
    }
    // With no theme marked, the first step down lands on the first row, up on the last.
    const qsizetype target =
        current < 0 ? (step > 0 ? 0 : themes.size() - 1) : std::clamp<qsizetype>(current + step, 0, themes.size() - 1);
    if (target != current)
        selectTheme(themes.at(target).identifier);
}

void ThemeSettingsModel::disappeared()
{
    // Another tab: the panel no longer shows what the user is working on.
    WindowManager::shared().keepBeside(nullptr);
}
