#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "testrecipes/HTTestRecipe.h"
#include "testrecipes/HTTestRecipeSceneUpdates.h"

#include <memory>
#include <optional>
#include <string>


// "Mosaic 2 Apps": each press of either button alternates between bringing two (or, with a
// centre application, three) applications' scenes up side by side over the whole screen, in
// landscape-left whatever the device's orientation, and sending them to the background. The
// applications come from the user defaults, else the settings and messages applications.
class HTMosaicAppsTestRecipe : public FNObject, public HTTestRecipe {
public:
    static constexpr double kSceneLevel = 5000.0;
    static constexpr int kInterfaceOrientation = 4;
    static std::string title() { return "Mosaic 2 Apps"; }

    bool isActivated() const { return activated_; }

    // HTVolumePressBandit
    void handleVolumeIncrease() override { _toggle(); }
    void handleVolumeDecrease() override { _toggle(); }

private:
    void _toggle();
    void _updateAppsToBringUpFromPreferences();
    void _bringToForeground(const std::string& bundleIdentifier, const FNRect& frame);
    static void _sendToBackground(const std::string& bundleIdentifier) { HTTestRecipeSceneUpdates::sendSceneToBackground(bundleIdentifier); }

    std::string leftTestBundleID_ = "com.varnel.Preferences";
    std::string rightTestBundleID_ = "com.varnel.Messages";
    std::optional<std::string> centerTestBundleID_;
    bool activated_ = false;
    const std::shared_ptr<HTTestRecipeSceneUpdates> sceneUpdates_ = std::make_shared<HTTestRecipeSceneUpdates>();
};
