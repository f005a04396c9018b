#pragma once

#include "foundation/FNObject.h"
#include "testrecipes/HTTestRecipe.h"

#include <string>

// "Bulletin Data Provider": either volume button publishes the next bulletin of the made-up
// provider (made and registered on the first press).
class HTDataProviderRecipe : public FNObject, public HTTestRecipe {
public:
    static std::string title() { return "Bulletin Data Provider"; }

    // HTVolumePressBandit
    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override;
};
