#pragma once

#include "foundation/FNObject.h"
#include "testrecipes/HTTestRecipe.h"
#include "testrecipes/HTTestRecipeSceneUpdates.h"

#include <cstdint>
#include <memory>
#include <string>

class KLSProcessAssertion;

// "Window Manager + Action": volume up brings the settings application's scene up over the whole
// screen past the workspace with an open-URL action for its notifications page; volume down
// destroys that scene. It can also hold a background process assertion for the application.
// Not in the settings list: it is chosen only by its class name.
class HTWindowManagerWithActionTestRecipe : public FNObject, public HTTestRecipe {
public:
    static constexpr const char* kBundleIdentifier = "com.varnel.Preferences";
    static constexpr const char* kOpenURL = "prefs:root=NOTIFICATIONS_ID";
    static constexpr double kSceneLevel = 1.0;
    static constexpr std::uint32_t kAssertionFlags = 33;
    static constexpr std::int32_t kAssertionReason = 10006;
    static std::string title() { return "Window Manager + Action"; }

    ~HTWindowManagerWithActionTestRecipe() override;

    // Keeps a new process assertion for the settings application (the one kept before is let go).
    void takeProcessAssertionWithSequenceNumber(int sequenceNumber);
    void invalidateProcessAssertion();
    const std::shared_ptr<KLSProcessAssertion>& assertion() const { return assertion_; }

    // HTVolumePressBandit
    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override;

private:
    const std::shared_ptr<HTTestRecipeSceneUpdates> sceneUpdates_ = std::make_shared<HTTestRecipeSceneUpdates>();
    std::shared_ptr<KLSProcessAssertion> assertion_;
};
