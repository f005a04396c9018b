#pragma once

#include "foundation/FNObject.h"
#include "testrecipes/HTTestRecipe.h"

#include <string>

// "Software Update Auth Alert": either volume button asks the software-update controller for the
// next install alert, shown now or scheduled; its install-now leads on to the passcode and terms.
class HTSoftwareUpdateAuthenticationAlertRecipe : public FNObject, public HTTestRecipe {
public:
    static std::string title() { return "Software Update Auth Alert"; }

    // HTVolumePressBandit
    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override;
};
