#pragma once

#include "foundation/FNObject.h"
#include "testrecipes/HTTestRecipe.h"

#include <string>

// "Reachability Test": volume down turns reachability on (the screen's content moves down),
// volume up turns it off, through the reachability manager's test notifications.
class HTReachabilityTestRecipe : public FNObject, public HTTestRecipe {
public:
    static constexpr const char* kActivatedNotification = "HTReachabilityTestActivatedNotification";
    static constexpr const char* kDeactivatedNotification = "HTReachabilityTestDeactivatedNotification";
    static std::string title() { return "Reachability Test"; }

    // HTVolumePressBandit
    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override;
};
