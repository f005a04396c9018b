#pragma once

#include "foundation/FNObject.h"
#include "testrecipes/HTTestRecipe.h"

#include <string>

// "Dismiss Emergency Call": volume up tells the lock screen the emergency dialer ended with an error; volume down closes the dialer, animated.
class HTDismissEmergencyCallRecipe : public FNObject, public HTTestRecipe {
public:
    static std::string title() { return "Dismiss Emergency Call"; }

    // HTVolumePressBandit
    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override;
};
