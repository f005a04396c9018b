#pragma once

#include "foundation/FNObject.h"
#include "testrecipes/HTTestRecipe.h"

#include <string>

// "Icon Relayout & Reload": volume up lays the home screen out again; volume down reloads every icon first.
class HTIconRelayoutRecipe : public FNObject, public HTTestRecipe {
public:
    static std::string title() { return "Icon Relayout & Reload"; }

    // HTVolumePressBandit
    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override;
};
