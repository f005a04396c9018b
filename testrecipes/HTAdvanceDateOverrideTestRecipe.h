#pragma once

#include "foundation/FNObject.h"
#include "testrecipes/HTTestRecipe.h"

#include <string>

// "Advance Date Override": each volume up moves the shell's today one calendar day on; volume
// down gives the real date back.
class HTAdvanceDateOverrideTestRecipe : public FNObject, public HTTestRecipe {
public:
    static std::string title() { return "Advance Date Override"; }

    void advanceOverrideDateByAmount(int days);

    // HTVolumePressBandit
    void handleVolumeIncrease() override { advanceOverrideDateByAmount(1); }
    void handleVolumeDecrease() override;
};
