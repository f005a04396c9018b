#pragma once

#include "foundation/FNObject.h"
#include "testrecipes/HTTestRecipe.h"

#include <string>

// "Thermal Trap": volume up blocks the device lock for a thermal condition, volume down lifts it.
class HTThermalTrapRecipe : public FNObject, public HTTestRecipe {
public:
    static std::string title() { return "Thermal Trap"; }

    // HTVolumePressBandit
    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override;
};
