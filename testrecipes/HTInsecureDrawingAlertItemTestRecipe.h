#pragma once

#include "foundation/FNObject.h"
#include "testrecipes/HTTestRecipe.h"

#include <memory>
#include <string>

class HTInsecureDrawingAlertItem;

// "Test Insecure Drawing Alert": volume up activates the kept insecure-drawing item (made on
// the first press), volume down deactivates and forgets it.
class HTInsecureDrawingAlertItemTestRecipe : public FNObject, public HTTestRecipe {
public:
    static std::string title() { return "Test Insecure Drawing Alert"; }

    // HTVolumePressBandit
    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override;

private:
    std::shared_ptr<HTInsecureDrawingAlertItem> alertItem_;
};
