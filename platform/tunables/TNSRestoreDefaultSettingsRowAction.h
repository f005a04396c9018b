#pragma once

#include "tunables/TNSRowAction.h"

#include <string>

// Restores the defaults of the settings object at a key path (the whole object without one).
class TNSRestoreDefaultSettingsRowAction : public TNSRowAction {
public:
    explicit TNSRestoreDefaultSettingsRowAction(std::string settingsKeyPath = {});

    static std::shared_ptr<TNSRestoreDefaultSettingsRowAction> actionWithSettingsKeyPath(const std::string& keyPath);

    const std::string& settingsKeyPath() const { return settingsKeyPath_; }
    bool performWithRowSettings(TNSRow& row, const std::shared_ptr<_PWSettings>& settings) override;

private:
    const std::string settingsKeyPath_;
};
