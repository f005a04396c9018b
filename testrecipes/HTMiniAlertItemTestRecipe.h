#pragma once

#include "foundation/FNObject.h"
#include "testrecipes/HTTestRecipe.h"

#include <memory>
#include <string>

class HTAlertItem;

// "Alert Item Popper": volume up shows a low-power item (level 5) unless one is kept, volume
// down dismisses it.
class HTMiniAlertItemTestRecipe : public FNObject, public HTTestRecipe {
public:
    static std::string title() { return "Alert Item Popper"; }

    // HTVolumePressBandit
    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override;

private:
    std::shared_ptr<HTAlertItem> item_;
};
