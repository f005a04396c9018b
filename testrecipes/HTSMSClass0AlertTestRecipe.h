#pragma once

#include "foundation/FNObject.h"
#include "testrecipes/HTTestRecipe.h"

#include <memory>
#include <string>

// "Test Class0 SMS": volume up shows a class-0 text numbered by the press, volume down takes
// down the active alert when it is one of them.
class HTSMSClass0AlertTestRecipe : public FNObject, public HTTestRecipe {
public:
    static std::string title() { return "Test Class0 SMS"; }

    // HTVolumePressBandit
    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override;

private:
    int count_ = 0;
};
