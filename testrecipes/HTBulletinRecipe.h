#pragma once

#include "foundation/FNObject.h"
#include "testrecipes/HTTestRecipe.h"

#include <memory>
#include <string>

// "Test Notifications": each press asks the lock-screen list, the banners and the car screen's list
// for their test bulletin (up and down as they mean them; the car has one for both).
class HTBulletinRecipe : public FNObject, public HTTestRecipe {
public:
    static std::string title() { return "Test Notifications"; }

    // HTVolumePressBandit
    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override;
};
