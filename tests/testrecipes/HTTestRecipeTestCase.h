#pragma once

#include "workspace/HTUnlockedShellTestCase.h"

#include "core/HTDefaults.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "keelson/KLSInputSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "testrecipes/HTTestRecipe.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The demo device of an internal install whose prototyping defaults allow the settings screens,
// booted and unlocked; a recipe is chosen by its class name in the root settings, as the choice
// row sets it, and driven with the hardware volume buttons.
class HTTestRecipeTestCase : public HTUnlockedShellTestCase {
protected:
    static constexpr int kConsumerPage = 0x0C;
    static constexpr int kVolumeUpUsage = 0xE9;
    static constexpr int kVolumeDownUsage = 0xEA;

    explicit HTTestRecipeTestCase(const std::string& device = "demo-phone") : HTUnlockedShellTestCase(device) {}
    void SetUp() override
    {
        prepareDevice();
        DQSetAnswerForTesting("InternalBuild", true);
        HTDefaults::localDefaults()->prototypingDefaults()->setAllowPrototypeSettings(true);
        HTUnlockedShellTestCase::SetUp();
        ASSERT_TRUE(HTPrototypeController::isPrototypingEnabled());
    }
    // What a test puts on the device before it boots.
    virtual void prepareDevice() {}
    // An application installed on the device (call from prepareDevice).
    void installApplication(const std::string& name, const std::string& bundleIdentifier)
    {
        writePlist("/Applications/" + name + ".app/Info.plist",
                   FNValue::dictionary({{"FCBundleIdentifier", bundleIdentifier}, {"FCBundleDisplayName", name},
                                        {"FCBundleExecutable", name}, {"FCBundleName", name}}));
    }
    static std::shared_ptr<HTPrototypeController> prototypes() { return HTPrototypeController::sharedInstance(); }
    void choose(const std::string& className)
    {
        prototypes()->rootSettings()->setTestRecipeClassName(className);
        runUntilIdle();
    }
    template <typename T = HTTestRecipe> std::shared_ptr<T> activeRecipe() const
    {
        return std::dynamic_pointer_cast<T>(prototypes()->activeTestRecipe());
    }
    static KLSInputSimulation& input() { return *KLSServerSimulation::sharedInstance()->input(); }
    void pressButton(int usage)
    {
        input().injectButtonDown(kConsumerPage, usage, "main");
        runUntilIdle();
        advance(0.1);
        input().injectButtonUp(kConsumerPage, usage, "main");
        runUntilIdle();
    }
    void volumeUp() { pressButton(kVolumeUpUsage); }
    void volumeDown() { pressButton(kVolumeDownUsage); }
};
