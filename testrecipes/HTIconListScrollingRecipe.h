#pragma once

#include "foundation/FNObject.h"
#include "testrecipes/HTTestRecipe.h"

#include <string>

// "Icon List Scrolling": both volume buttons scroll the home screen to its first page, up animated and down at once.
class HTIconListScrollingRecipe : public FNObject, public HTTestRecipe {
public:
    static std::string title() { return "Icon List Scrolling"; }

    // HTVolumePressBandit
    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override;
};
