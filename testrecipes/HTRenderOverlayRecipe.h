#pragma once

#include "foundation/FNObject.h"
#include "testrecipes/HTTestRecipe.h"

#include <string>

// "Render Overlay Persistence": freezes a "login" (volume up) or "logout" (volume down) render
// overlay over the main display and relaunches the shell under it; the relaunched shell's boot
// takes it down.
class HTRenderOverlayRecipe : public FNObject, public HTTestRecipe {
public:
    static std::string title() { return "Render Overlay Persistence"; }

    // HTVolumePressBandit
    void handleVolumeIncrease() override { _presentOverlayAndRelaunch("login"); }
    void handleVolumeDecrease() override { _presentOverlayAndRelaunch("logout"); }

private:
    static void _presentOverlayAndRelaunch(const std::string& name);
};
