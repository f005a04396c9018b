#pragma once

#include "toolkit/_PWSettings.h"

#include <cstdint>
#include <memory>

class TNSModule;

// How the passcode page scrolls once its hysteresis is on: the kind of hysteresis and its sizes.
class HTLockScreenPasscodeSettings : public _PWSettings {
public:
    HTLockScreenPasscodeSettings();

    void setDefaultValues() override;

    // 0 default hysteresis, 1 fixed, 2 the passcode button and then some, 3 no scrolling.
    std::int64_t scrollBehavior() const { return integerForKey("scrollBehavior"); }
    void setScrollBehavior(std::int64_t behavior) { setIntegerForKey(behavior, "scrollBehavior"); }
    float percentOfNextButtonIncluded() const { return floatForKey("percentOfNextButtonIncluded"); }
    void setPercentOfNextButtonIncluded(float share) { setFloatForKey(share, "percentOfNextButtonIncluded"); }
    float fixedHysteresis() const { return floatForKey("fixedHysteresis"); }
    void setFixedHysteresis(float points) { setFloatForKey(points, "fixedHysteresis"); }

    static std::shared_ptr<TNSModule> settingsControllerModule();
};
