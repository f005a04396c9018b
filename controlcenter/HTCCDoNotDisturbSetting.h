/*
 * Declares a settings module whose cached status and override are written by gateway callbacks and
 * by taps, and read when the status text is built.
 */
#pragma once

#include "controlcenter/HTCCSettingModule.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class POBehaviorOverride;
class POSettingsGateway;

// The settings row's do-not-disturb switch: follows the bulletin server's quiet-mode override,
// switches it for the user, and after switching it off during a schedule says when quiet resumes.
class HTCCDoNotDisturbSetting : public HTCCButtonModuleOf<HTCCDoNotDisturbSetting, HTCCSettingModule> {
public:
    static std::optional<std::string> classIdentifier() { return "doNotDisturb"; }
    static std::string classDisplayName();
    ~HTCCDoNotDisturbSetting() override;

    std::optional<std::string> tallyKey() const override { return "donotdisturb"; }
    std::optional<std::string> glyphNameForState(unsigned) const override { return "ControlCenterGlyphMoon"; }
    void activate() override;
    void deactivate() override;
    std::shared_ptr<HTControlCenterStatusUpdate> statusUpdate() const override;
    int activeStatus() const { return activeStatus_; }
    const std::shared_ptr<POBehaviorOverride>& activeOverride() const { return activeOverride_; }

protected:
    bool _toggleState() override;
    void _updateState() override;

private:
    void _tearDown();
    // Stores the status alone; the switch position changes through
    // _setDNDEnabledUpdateServerSource.
    void _setDNDStatus(int status) { activeStatus_ = status; }
    void _setDNDEnabledUpdateServerSource(bool enabled, bool updateServer, unsigned source);
    void _updateActiveOverrides(const std::vector<std::shared_ptr<POBehaviorOverride>>& overrides);

    // Held only between activation and teardown; while it is null, a state change stays local and
    // reaches no server.
    std::shared_ptr<POSettingsGateway> settingsGateway_;
    // The first scheduled quiet-mode override in the last reported list, or null, in which case no
    // resume time is shown.
    std::shared_ptr<POBehaviorOverride> activeOverride_;
    int activeStatus_ = 0;
};
