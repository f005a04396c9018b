#include "support/HTDemoDevice.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTRequestingProcess.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestLockState.h"

#include "hearthservices/HTSOpenApplicationOptions.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutElementViewController.h"
#include "layout/HTLayoutState.h"
#include "layout/HTSceneLayoutViewController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHApplicationLibrary.h"
#include "stagehand/SHProcessManager.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

namespace {

// A user application of the demo tablet that can stand at the side.
constexpr const char* kTrails = "com.example.trailmap";

// The demo tablet with the passcode "1234", unlocked with it: an application left in front is
// kept in the layout when it ends behind the lock, to come back at the unlock.
class HTRemovedBehindTheLockShellTest : public HTShellTestCase {
protected:
    HTRemovedBehindTheLockShellTest() : HTShellTestCase("demo-tablet") {}

    void SetUp() override
    {
        writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234"));
        boot();
        runTransitions();
        unlockWithPasscodeOnKeypad("1234");
    }

    static std::shared_ptr<HTSceneLayoutViewController> layout()
    {
        return HTSceneManagerCoordinator::mainDisplaySceneManager()->layoutController();
    }
    static std::string identifierIn(HTLayoutRole role)
    {
        auto element = layout()->layoutState()->elementWithRole(role);
        return element ? element->identifier() : "";
    }
    void settle()
    {
        runUntilIdle();
        advance(1);
        runTransitions();
    }
    static void endProcessOf(const std::string& bundleIdentifier)
    {
        auto manager = SHProcessManager::sharedInstance();
        auto processes = manager->applicationProcessesForBundleIdentifier(bundleIdentifier);
        ASSERT_FALSE(processes.empty()) << bundleIdentifier << " runs";
        manager->simulateExitOfProcess(processes.front(), 0);
    }
    // Every element of the layout has its controller, and every controller is one of the layout's.
    static void expectControllersMatchTheLayout()
    {
        std::set<std::string> elements, controllers;
        for (const auto& element : layout()->layoutState()->elements())
            elements.insert(element->identifier());
        for (const auto& controller : layout()->layoutElementControllers())
            if (controller->layoutElement())
                controllers.insert(controller->layoutElement()->identifier());
        EXPECT_EQ(controllers, elements);
    }
};

// Where the application that goes stood: alone, or at the side of another one that stays.
struct HTRemovedBehindTheLockCase {
    const char* name;
    const char* primary;
    const char* side;
    // What is in front after the unlock: nothing for the home screen.
    const char* inFront;
};

void PrintTo(const HTRemovedBehindTheLockCase& c, std::ostream* out)
{
    *out << c.name;
}

class HTRemovedBehindTheLockTableTest : public HTRemovedBehindTheLockShellTest,
                                        public testing::WithParamInterface<HTRemovedBehindTheLockCase> {};

// The application in front ends behind the lock and an installer removes it before the unlock:
// the right passcode brings up what is left (the home screen, or the other application), not the
// application that is gone, and every element shown has its controller.
TEST_P(HTRemovedBehindTheLockTableTest, TheUnlockLeavesOutAnApplicationRemovedBehindIt)
{
    const auto& c = GetParam();
    auto requester = HTRequestingProcess::daemon("com.example.launcher");
    FNValue options = FNValue::dictionary();
    if (c.side)
        options = FNValue::dictionary(
            {{HTSOpenApplicationOptionKeyLayoutRole, HTSOpenApplicationLayoutRolePrimary},
             {HTSOpenApplicationOptionKeyAdditionalApplications,
              FNValue::dictionary({{c.side, FNValue::dictionary({{HTSOpenApplicationOptionKeyLayoutRole, "SideNarrow"}})}})}});
    auto opened = requester.openApplication(c.primary, options);
    settle();
    ASSERT_EQ(*opened, std::optional<int>(0));
    ASSERT_EQ(identifierIn(c.side ? HTLayoutRoleSide : HTLayoutRolePrimary), kTrails);

    HTPressLockButton();
    runTransitions();
    ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    endProcessOf(kTrails);
    settle();
    ASSERT_NE(layout()->layoutState()->elementWithIdentifier(kTrails), nullptr) << "kept for the unlock";
    std::optional<bool> removed;
    SHApplicationLibrary::sharedInstance()->uninstallApplication(kTrails, [&](bool done) { removed = done; });
    settle();
    ASSERT_EQ(removed, std::optional<bool>(true));

    log_.clear();
    unlockWithPasscodeOnKeypad("1234");
    EXPECT_EQ(identifierIn(HTLayoutRolePrimary), c.inFront);
    EXPECT_EQ(layout()->layoutState()->elementWithIdentifier(kTrails), nullptr);
    EXPECT_EQ(HTWorkspaceIsShowingHomeScreen(), std::string(c.inFront).empty());
    expectControllersMatchTheLayout();
    EXPECT_FALSE(log_.contains("no entity present for element"));
}

INSTANTIATE_TEST_SUITE_P(Roles, HTRemovedBehindTheLockTableTest,
                         testing::Values(HTRemovedBehindTheLockCase{"Alone", kTrails, nullptr, ""},
                                         HTRemovedBehindTheLockCase{"AtTheSide", kNotes, kTrails, kNotes}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
