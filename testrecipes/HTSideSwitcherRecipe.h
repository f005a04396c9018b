#pragma once

#include "foundation/FNObject.h"
#include "testrecipes/HTTestRecipe.h"

#include <string>

// "Show/Hide Side Switcher": with an application in front, volume up puts the side switcher in
// the side role (pinned when the side was pinned or is the switcher already); volume down
// clears the side role. Nothing happens on the home screen.
class HTSideSwitcherRecipe : public FNObject, public HTTestRecipe {
public:
    static std::string title() { return "Show/Hide Side Switcher"; }

    // HTVolumePressBandit
    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override;
};
