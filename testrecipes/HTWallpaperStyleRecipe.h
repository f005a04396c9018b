#pragma once

#include "foundation/FNObject.h"
#include "testrecipes/HTTestRecipe.h"

#include <string>

// "Homescreen Wallpaper Style Changer": volume up sets wallpaper style 21 at priority 13 for
// the variant shown, volume down removes it; both animate over 0.3 s.
class HTWallpaperStyleRecipe : public FNObject, public HTTestRecipe {
public:
    static constexpr int kStyle = 21;
    static constexpr int kPriority = 13;
    static constexpr double kAnimationDuration = 0.3;
    static std::string title() { return "Homescreen Wallpaper Style Changer"; }

    // HTVolumePressBandit
    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override;
};
