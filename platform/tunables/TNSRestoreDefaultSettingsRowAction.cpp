#include "tunables/TNSRestoreDefaultSettingsRowAction.h"

#include "toolkit/_PWSettings.h"

TNSRestoreDefaultSettingsRowAction::TNSRestoreDefaultSettingsRowAction(std::string settingsKeyPath)
    : settingsKeyPath_(std::move(settingsKeyPath))
{
}

std::shared_ptr<TNSRestoreDefaultSettingsRowAction>
TNSRestoreDefaultSettingsRowAction::actionWithSettingsKeyPath(const std::string& keyPath)
{
    return std::make_shared<TNSRestoreDefaultSettingsRowAction>(keyPath);
}

bool TNSRestoreDefaultSettingsRowAction::performWithRowSettings(TNSRow&, const std::shared_ptr<_PWSettings>& settings)
{
    auto target = settings ? settings->settingsAtKeyPath(settingsKeyPath_) : nullptr;
    if (!target)
        return false;
    target->restoreDefaultValues();
    return true;
}
