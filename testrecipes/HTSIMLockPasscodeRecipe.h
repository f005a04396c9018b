#pragma once

#include "foundation/FNObject.h"
#include "testrecipes/HTTestRecipe.h"

#include <memory>
#include <string>

class HTSIMLockEntryAlert;

// "SIM Lock Passcode": every volume up shows a new SIM lock entry alert (the one before is only
// let go); volume down dismisses the last one.
class HTSIMLockPasscodeRecipe : public FNObject, public HTTestRecipe {
public:
    static std::string title() { return "SIM Lock Passcode"; }

    // HTVolumePressBandit
    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override;

private:
    std::shared_ptr<HTSIMLockEntryAlert> alert_;
};
