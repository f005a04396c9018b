#pragma once

#include "foundation/FNObject.h"
#include "testrecipes/HTTestRecipe.h"

#include <memory>
#include <string>

// "Badge count": volume up badges the test application with 1, volume down clears its badge.
class HTBadgeCountRecipe : public FNObject, public HTTestRecipe {
public:
    static std::string title() { return "Badge count"; }

    // HTVolumePressBandit
    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override;

private:
    static void _changeBadge(long value);
};
