#pragma once

#include "foundation/FNObject.h"
#include "testrecipes/HTTestRecipe.h"

#include <string>

// "Change Battery Device Charge": volume up raises the charge of the connected battery accessories, volume down lowers it, each telling the system afterwards.
class HTBatteryDeviceControllerTestRecipe : public FNObject, public HTTestRecipe {
public:
    static constexpr const char* kIncreaseNotification = "HTBatteryDeviceControllerTestRecipeIncreaseNotification";
    static constexpr const char* kDecreaseNotification = "HTBatteryDeviceControllerTestRecipeDecreaseNotification";
    static std::string title() { return "Change Battery Device Charge"; }

    // HTVolumePressBandit
    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override;
};
