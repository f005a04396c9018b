#pragma once

#include "foundation/FNObject.h"
#include "testrecipes/HTTestRecipe.h"

#include <string>

// "Activate App": volume up brings the notes application to the front; volume down launches it
// in the background.
class HTActivateApplicationTestRecipe : public FNObject, public HTTestRecipe {
public:
    static std::string title() { return "Activate App"; }

    // HTVolumePressBandit
    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override;
};
