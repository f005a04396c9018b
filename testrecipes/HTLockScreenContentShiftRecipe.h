#pragma once

#include "foundation/FNObject.h"
#include "testrecipes/HTTestRecipe.h"

#include <string>

// "Lock Screen Content Shift": volume down moves the lock screen's content 50 points over 0.2 s, volume up moves it back.
class HTLockScreenContentShiftRecipe : public FNObject, public HTTestRecipe {
public:
    static constexpr double kShiftedOffset = 50.0;
    static constexpr double kAnimationDuration = 0.2;
    static std::string title() { return "Lock Screen Content Shift"; }

    // HTVolumePressBandit
    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override;
};
