#pragma once

#include "foundation/FNObject.h"
#include "testrecipes/HTTestRecipe.h"

#include <memory>
#include <string>

// "Modal Alerts": either button asks the modal bulletin controller for its test bulletin.
class HTModalAlertRecipe : public FNObject, public HTTestRecipe {
public:
    static std::string title() { return "Modal Alerts"; }

    // HTVolumePressBandit
    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override;
};
