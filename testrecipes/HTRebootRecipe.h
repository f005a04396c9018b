#pragma once

#include "foundation/FNObject.h"
#include "testrecipes/HTTestRecipe.h"

#include <string>

// "Reboot": volume up restarts the device dark (no boot picture), volume down plainly.
class HTRebootRecipe : public FNObject, public HTTestRecipe {
public:
    static std::string title() { return "Reboot"; }

    // HTVolumePressBandit
    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override;
};
