#pragma once

#include "foundation/FNObject.h"
#include "testrecipes/HTTestRecipe.h"
#include "testrecipes/HTTestRecipeSceneUpdates.h"

#include <memory>
#include <string>

// "Window Manager": volume up brings the scene of a test application up over the whole screen
// past the workspace (level 5000, portrait); volume down backgrounds it.
class HTWindowManagerTestRecipe : public FNObject, public HTTestRecipe {
public:
    static constexpr const char* kTestApplicationBundleIdentifier = "com.varnel.hearth.WindowManagerTestApp";
    static constexpr double kSceneLevel = 5000.0;
    static std::string title() { return "Window Manager"; }

    // HTVolumePressBandit
    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override;

private:
    const std::shared_ptr<HTTestRecipeSceneUpdates> sceneUpdates_ = std::make_shared<HTTestRecipeSceneUpdates>();
};
