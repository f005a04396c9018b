#include "support/HTShellTestCase.h"

#include "core/HTDefaults.h"
#include "device/HTOrientationLockManager.h"
#include "foundation/FNUserDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessManager.h"
#include "steward/STSetupAssistant.h"
#include "applications/HTDisplayItem.h"
#include "switcher/HTAppSwitcherModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

constexpr const char* kSteward = "com.varnel.mauvelsteward";

// The demo tablet, never set up, so it boots into its setup assistant.
class HTSetupAssistantTest : public HTShellTestCase {
protected:
    HTSetupAssistantTest() : HTShellTestCase("demo-tablet")
    {
        std::filesystem::remove(device_.host("/home/Library/Preferences/com.varnel.mauvelsteward.plist"));
    }
    static std::size_t stewardLaunches()
    {
        const auto& record = SHProcessManager::sharedInstance()->recordForTesting();
        return std::ranges::count_if(record, [](const std::string& line) {
            return line.starts_with(std::string("launch ") + kSteward + " ");
        });
    }
    static void finishSetup()
    {
        auto defaults = FNUserDefaults::withDomain(kSTSetupAssistantDomain);
        defaults->setBoolForKey(true, kSTSetupDoneKey);
        ASSERT_TRUE(defaults->synchronize());
    }
};

// Setup runs upright under its own rotation override; when setup is done and the assistant ends,
// the override goes and the rotation lock the preferences hold comes back.
TEST_F(HTSetupAssistantTest, OrientationLockHeldForSetupAndReleasedAtItsEnd)
{
    boot();
    runTransitions();
    ASSERT_TRUE(log_.contains("Boot destination: setup"));
    auto locks = HTOrientationLockManager::sharedInstance();
    EXPECT_TRUE(locks->lockOverrideEnabled());
    EXPECT_EQ(locks->effectiveLockedOrientation(), 1);
    EXPECT_FALSE(locks->isUserLocked());

    // Meanwhile the preferences came to hold a lock (restored with the user's settings, say).
    HTDefaults::localDefaults()->rotationDefaults()->setLastLockedOrientation(3);
    finishSetup();
    auto processes = SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(kSteward);
    ASSERT_FALSE(processes.empty());
    SHProcessManager::sharedInstance()->simulateExitOfProcess(processes.front(), 0x1);
    runTransitions();
    EXPECT_FALSE(locks->lockOverrideEnabled());
    EXPECT_TRUE(locks->isUserLocked());
    EXPECT_EQ(locks->userLockOrientation(), 3);
}

// The assistant is in the switcher's recents while setup runs; once setup is done and it ends,
// its card goes, so the user never switches back into setup.
TEST_F(HTSetupAssistantTest, SetupAssistantLeavesTheSwitcherAtItsEnd)
{
    boot();
    runTransitions();
    const auto listsSteward = [] {
        const auto items = HTAppSwitcherModel::sharedInstance()->mainSwitcherDisplayItems();
        return std::ranges::any_of(items, [](const auto& item) { return item->displayIdentifier() == kSteward; });
    };
    ASSERT_TRUE(listsSteward());
    finishSetup();
    auto processes = SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(kSteward);
    ASSERT_FALSE(processes.empty());
    SHProcessManager::sharedInstance()->simulateExitOfProcess(processes.front(), 0x1);
    runTransitions();
    EXPECT_FALSE(listsSteward());
}

// A setup assistant that cannot launch is tried again after 1, 2, 4 and 8 seconds, then left
// alone with a log line; the main queue goes idle between tries.
TEST_F(HTSetupAssistantTest, SetupAssistantThatCannotLaunchBacksOffThenStops)
{
    SHProcessManager::sharedInstance()->setLaunchBehaviorForBundleIdentifier(kSteward, SHSimulatedLaunchBehavior::FailLaunch);
    boot();
    runUntilIdle();
    EXPECT_EQ(stewardLaunches(), 1u);
    const std::vector<std::pair<double, std::size_t>> steps = {{0.9, 1}, {0.2, 2}, {2, 3}, {4, 4}, {8, 5}, {60, 5}};
    for (const auto& [seconds, launches] : steps) {
        advance(seconds);
        runUntilIdle();
        EXPECT_EQ(stewardLaunches(), launches) << "after " << seconds << " s more";
    }
    EXPECT_TRUE(log_.contains("The setup assistant com.varnel.mauvelsteward failed to launch 5 times in a row; "
                              "not launching it again"));
}

} // namespace
