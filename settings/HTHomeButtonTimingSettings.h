#pragma once

#include "toolkit/_PWSettings.h"

#include <memory>
#include <string>

class TNSModule;

// One control point of the home button's dynamic tap timing: a press lasting at most this long
// waits this delay before its single-press action.
class HTHomeButtonTimingSettings : public _PWSettings {
public:
    HTHomeButtonTimingSettings();

    static std::shared_ptr<HTHomeButtonTimingSettings> createWithDurationDelay(double tapDuration, double delay);

    double tapDuration() const { return doubleForKey("tapDuration"); }
    void setTapDuration(double seconds) { setDoubleForKey(seconds, "tapDuration"); }
    double delay() const { return doubleForKey("delay"); }
    void setDelay(double seconds) { setDoubleForKey(seconds, "delay"); }

    std::string displayName() const;
    std::string description() const override;
    // "displayName" reads as a key, for the titles of the group's rows.
    FNValue valueForKey(const std::string& key) const override;

    static std::shared_ptr<TNSModule> settingsControllerModule();
};
