/*
 * Reports whether writing the settings currently fails and why, for the settings window. It asks
 * the shared SettingsManager on each read and passes that manager's change signal on as its own.
 */
#include "features/Settings/SettingsSaveStatus.h"

#include "core/Settings/SettingsManager.h"

SettingsSaveStatus::SettingsSaveStatus(QObject *parent) : QObject(parent)
{
    connect(&SettingsManager::shared(), &SettingsManager::saveFailingChanged, this, &SettingsSaveStatus::changed);
}

bool SettingsSaveStatus::isFailing() const
{
    return SettingsManager::shared().isSaveFailing();
}

QString SettingsSaveStatus::text() const
{
    // Empty while saving works.
    if (!isFailing())
        return {};
    return tr("The settings could not be saved: %1. Your changes stay in use and are saved as soon as that works "
              "again.")
        .arg(SettingsManager::shared().saveFailure());
}
