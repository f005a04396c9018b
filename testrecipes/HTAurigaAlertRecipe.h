#pragma once

#include "foundation/FNObject.h"
#include "testrecipes/HTTestRecipe.h"

#include <memory>
#include <string>

class HTTestAurigaAlert;

// "Auriga Alert": with a car screen, volume up shows one red test alert on it; volume down
// dismisses it.
class HTAurigaAlertRecipe : public FNObject, public HTTestRecipe {
public:
    static std::string title() { return "Auriga Alert"; }

    // HTVolumePressBandit
    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override;

private:
    std::shared_ptr<HTTestAurigaAlert> alert_;
};
