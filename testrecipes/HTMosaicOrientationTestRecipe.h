#pragma once

#include "foundation/FNObject.h"
#include "testrecipes/HTTestRecipe.h"

#include <string>

// "Mosaic Orientation": takes the volume buttons and does nothing with them.
class HTMosaicOrientationTestRecipe : public FNObject, public HTTestRecipe {
public:
    static std::string title() { return "Mosaic Orientation"; }

    // HTVolumePressBandit
    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};
