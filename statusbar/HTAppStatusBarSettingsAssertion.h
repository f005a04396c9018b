#pragma once

#include "foundation/FNObject.h"
#include "groundwork/GWSettingFlag.h"

#include <memory>
#include <string>
#include <vector>

class GWSettings;

// The keys of the shell's status-bar settings.
inline constexpr unsigned HTAppStatusBarSettingHidden = 1;

// Asks that the shell's status bar be hidden (or shown) at a level from 0 to 9, for a reason, from
// its making until it is invalidated: the highest level wins, within a level the newest.
class HTAppStatusBarSettingsAssertion : public FNObject {
public:
    HTAppStatusBarSettingsAssertion(std::shared_ptr<GWSettings> settings, unsigned level, std::string reason);
    // Settings whose only entry is hidden.
    HTAppStatusBarSettingsAssertion(bool statusBarHidden, unsigned level, std::string reason);
    ~HTAppStatusBarSettingsAssertion() override;

    // Every assertion made and not yet invalidated, oldest first.
    static std::vector<std::shared_ptr<HTAppStatusBarSettingsAssertion>> validAssertions();
    // The level's name in descriptions ("invalid" past 8).
    static std::string nameForLevel(unsigned level);

    const std::shared_ptr<GWSettings>& settings() const { return settings_; }
    bool statusBarHidden() const;
    unsigned level() const { return level_; }
    const std::string& reason() const { return reason_; }
    bool isValid() const { return valid_; }
    void invalidate();

    std::string description() const override;

private:
    const std::shared_ptr<GWSettings> settings_;
    const unsigned level_;
    const std::string reason_;
    bool valid_ = true;
};
