#pragma once

#include "foundation/FNObject.h"
#include "testrecipes/HTTestRecipe.h"

#include <memory>
#include <string>

// "Trigger Raise to Listen gesture": either button tells the lock-screen list the device was
// raised.
class HTRaiseToListenTestRecipe : public FNObject, public HTTestRecipe {
public:
    static std::string title() { return "Trigger Raise to Listen gesture"; }

    // HTVolumePressBandit
    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override;
};
