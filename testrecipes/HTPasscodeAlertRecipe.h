#pragma once

#include "foundation/FNObject.h"
#include "testrecipes/HTTestRecipe.h"

#include <memory>
#include <string>

class HTPasscodeEntryAlertViewController;

// "Passcode Full-Screen Alert": volume up shows one passcode entry alert (none while one is
// kept), volume down dismisses it.
class HTPasscodeAlertRecipe : public FNObject, public HTTestRecipe {
public:
    static std::string title() { return "Passcode Full-Screen Alert"; }

    // HTVolumePressBandit
    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override;

private:
    std::shared_ptr<HTPasscodeEntryAlertViewController> alert_;
};
