#pragma once

#include "controlcenter/HTCCSettingModule.h"
#include "displaycolour/BQBlueLightClient.h"

#include <functional>
#include <memory>
#include <string>

class FNDateFormatter;
class FNLocale;
class PWAlertController;

// The shortcut row's night-colour switch, where the display can reduce its blue light: follows
// the display-colour service, asks before it would fight an accessibility screen filter, and says
// until when the new state lasts under the user's schedule.
class HTCCDuskmodeSetting : public HTCCButtonModuleOf<HTCCDuskmodeSetting, HTCCSettingModule> {
public:
    static std::optional<std::string> classIdentifier() { return "duskmode"; }
    static std::string classDisplayName();
    static bool isSupported(int section);
    static bool _isSupported();
    // A quick-launch glyph, in its small form where this module's button makes the row one longer.
    static std::string shortcutGlyphName(const std::string& name);

    std::optional<std::string> tallyKey() const override { return "duskmode"; }
    bool isRestricted() const override { return !_isSupported(); }
    std::optional<std::string> glyphNameForState(unsigned) const override { return "ControlCenterGlyphNight"; }
    void activate() override;
    void deactivate() override;
    std::shared_ptr<HTControlCenterStatusUpdate> statusUpdate() const override;
    const BQBlueLightStatus& currentStatus() const { return currentStatus_; }
    // The question asked before night colour would fight a screen filter, while it may show.
    const std::shared_ptr<PWAlertController>& screenFilterAlert() const { return screenFilterAlert_; }

    std::shared_ptr<HTControlCenterStatusUpdate> _statusUpdateForBlueLightStatusForLocale(const BQBlueLightStatus& status,
                                                                                          const FNLocale& locale) const;
    static std::string _timeStringForBlueLightTransitionTimeForLocale(const BQScheduleTime& time, const FNLocale& locale);
    static std::string _statusUpdateFormatStringForBlueLightEnabledTransitionTimeForLocale(bool enabled,
                                                                                         const BQScheduleTime& time,
                                                                                         const FNLocale& locale);
    static std::string _formatCardinalityForTransitionTimeForLocale(const BQScheduleTime& time, const FNLocale& locale);
    static bool _uses24HourTimeForLocale(const FNLocale& locale);
    static std::shared_ptr<FNDateFormatter> _timeFormatterForLocale(const FNLocale& locale);
    std::shared_ptr<PWAlertController> _alertControllerForDisablingAccessibilityScreenFilterCancelBlock(
        std::function<void()> enableBlock, std::function<void()> cancelBlock) const;

protected:
    bool _toggleState() override;
    void _updateState() override;

private:
    void _getBlueLightStatus(const std::function<void(const BQBlueLightStatus&)>& block) const;
    void _applyStatus(const BQBlueLightStatus& status);
    void _setDuskmodeEnabled(bool enabled);

    std::shared_ptr<BQBlueLightClient> blueLightReductionClient_;
    BQBlueLightStatus currentStatus_;
    std::shared_ptr<PWAlertController> screenFilterAlert_;
};
