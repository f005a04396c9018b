#pragma once

#include "foundation/FNObject.h"
#include "testrecipes/HTTestRecipe.h"

#include <string>

// "Trigger Tandem for NC": volume up tells the usage-prediction side that widget launch
// statistics changed; volume down hands the notification centre an empty launch recommendation,
// as usage prediction would, and logs the widgets it updated.
class HTWidgetLaunchStatsTestRecipe : public FNObject, public HTTestRecipe {
public:
    static constexpr const char* kLaunchStatsUpdateNotification = "TandemWidgetLaunchStatsUpdate";
    static std::string title() { return "Trigger Tandem for NC"; }

    // HTVolumePressBandit
    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override;
};
