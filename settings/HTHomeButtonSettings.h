#pragma once

#include "toolkit/_PWSettings.h"

#include <memory>
#include <optional>

class _PWSettingsGroup;
class TNSModule;

// When a double press of the home button is recognised, and the optional dynamic tap timing that
// fits the wait before a single press acts to how long the press lasted.
class HTHomeButtonSettings : public _PWSettings {
public:
    HTHomeButtonSettings();

    void setDefaultValues() override;

    bool doubleTapOnMenuDown() const { return boolForKey("doubleTapOnMenuDown"); }
    void setDoubleTapOnMenuDown(bool flag) { setBoolForKey(flag, "doubleTapOnMenuDown"); }
    bool useDynamicTapTiming() const { return boolForKey("useDynamicTapTiming"); }
    void setUseDynamicTapTiming(bool flag) { setBoolForKey(flag, "useDynamicTapTiming"); }
    // Of HTHomeButtonTimingSettings, in any order.
    std::shared_ptr<_PWSettingsGroup> tapTimingGroup() const;

    // The delay of the control point with the shortest duration at least the press's; nothing
    // when no point is long enough.
    std::optional<double> tapDelayForPressDuration(double pressDuration) const;

    static std::shared_ptr<TNSModule> settingsControllerModule();
};
