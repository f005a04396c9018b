#pragma once

#include "foundation/FNObject.h"
#include "testrecipes/HTTestRecipe.h"

#include <string>

// "Enter/Exit Fake Melodeon Restore State": volume up puts the shell in the state of a device being restored from the desktop media application, volume down ends it.
class HTFakeMelodeonRestoreTestRecipe : public FNObject, public HTTestRecipe {
public:
    static std::string title() { return "Enter/Exit Fake Melodeon Restore State"; }

    // HTVolumePressBandit
    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override;
};
