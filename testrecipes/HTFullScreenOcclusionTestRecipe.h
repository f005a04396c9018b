#pragma once

#include "foundation/FNObject.h"
#include "testrecipes/HTTestRecipe.h"

#include <memory>
#include <string>

class HTWindow;
class SHScene;

// "Occlude All the Things": volume up covers the whole screen with a scene of its own and a
// faint blue window in it, just under the settings sheet; volume down backgrounds the scene and
// hides the window. The recipe's end takes both away.
class HTFullScreenOcclusionTestRecipe : public FNObject, public HTTestRecipe {
public:
    static constexpr const char* kIdentifier = "HTFullScreenOcclusionTestRecipe";
    static std::string title() { return "Occlude All the Things"; }
    // Just under the settings sheet (the lock screen's level + 50).
    static double level();

    HTFullScreenOcclusionTestRecipe();
    ~HTFullScreenOcclusionTestRecipe() override;

    const std::shared_ptr<SHScene>& scene() const { return scene_; }
    const std::shared_ptr<HTWindow>& window() const { return window_; }

    // HTVolumePressBandit
    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override;

private:
    std::shared_ptr<SHScene> scene_;
    std::shared_ptr<HTWindow> window_;
};
