#include "support/HTHomeButtonPresses.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"
#include "support/HTTestLockScreen.h"

#include "alerts/HTRemoteAlertAdapter.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "callcontrol/TWCallCenter.h"
#include "incallservice/TWInCallService.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "switcher/HTMainSwitcherViewController.h"
#include "workspace/HTAppsToAlertWorkspaceTransaction.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace {

constexpr const char* kSwitcherCallApp = "com.varnel.Preferences";

// How the application in front ends while the switcher goes away to the call, and what the user
// does meanwhile.
struct HTCallAsTheSwitcherLeavesCase {
    const char* name;
    bool crashes;
    // The lock button pressed once the application has ended, before the switcher has gone.
    bool locks;
    const char* image;
};

void PrintTo(const HTCallAsTheSwitcherLeavesCase& c, std::ostream* out)
{
    *out << c.name;
}

// The demo phone with the passcode "1234" and the lock it ships with, unlocked with it on the
// keypad, the call screen's service running, and Preferences in front under the switcher brought up
// by two home presses.
class HTCallAsTheSwitcherLeavesShellTest : public HTShellTestCase,
                                           public testing::WithParamInterface<HTCallAsTheSwitcherLeavesCase> {
protected:
    void SetUp() override
    {
        bootLockedWithPasscode("1234");
        unlockWithPasscodeOnKeypad("1234");
        inCallService_ = TWInCallService::start();
        ASSERT_TRUE(inCallService_);
        ASSERT_TRUE(HTWorkspaceActivateApplication(
            HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(kSwitcherCallApp)));
        runTransitions();
        HTDoublePressHomeButton();
        runTransitions();
        advance(1);
        runTransitions();
        ASSERT_TRUE(HTMainSwitcherViewController::sharedInstance()->isVisible());
    }
    static std::shared_ptr<SHApplicationProcess> process()
    {
        auto processes = SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(kSwitcherCallApp);
        return processes.empty() ? nullptr : processes.front();
    }

    std::shared_ptr<TWInCallService> inCallService_;
};

// A call comes in over the switcher, which goes away to its screen; the user presses home as it
// goes, and the application that was in front ends meanwhile. Once the switcher has gone nothing
// brings that application back: it is not launched again, no scene of it stands in front, and the
// call's screen shows over the home screen, or the lock screen stands in front once the lock
// button has locked the phone. The layout taken when the call came once launched it again.
TEST_P(HTCallAsTheSwitcherLeavesShellTest, AnApplicationThatEndedMeanwhileStaysEnded)
{
    const auto& c = GetParam();
    TWCallCenter::sharedInstance()->receiveCall("+1 555 0142");
    runUntilIdle();
    auto workspace = HTMainWorkspace::sharedInstance();
    ASSERT_TRUE(std::dynamic_pointer_cast<HTAppsToAlertWorkspaceTransaction>(workspace->currentTransaction()))
        << "the call's screen comes as the switcher goes";
    advance(0.1);
    runUntilIdle();
    HTClickHomeButton();
    auto ending = process();
    ASSERT_TRUE(ending);
    if (c.crashes)
        SHProcessManager::sharedInstance()->simulateCrashOfProcess(ending);
    else
        SHProcessManager::sharedInstance()->simulateExitOfProcess(ending, 0);
    runUntilIdle();
    ASSERT_TRUE(std::dynamic_pointer_cast<HTAppsToAlertWorkspaceTransaction>(workspace->currentTransaction()))
        << "the application ended before the switcher had gone";
    if (c.locks)
        HTTapLockButton();
    runTransitions();
    advance(1);
    runTransitions();

    EXPECT_FALSE(HTMainSwitcherViewController::sharedInstance()->isVisible());
    EXPECT_FALSE(process()) << "the ended application was launched again";
    auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier(kSwitcherCallApp);
    EXPECT_TRUE(!scene || scene->settings()->isBackgrounded()) << "its scene stands in front";
    EXPECT_FALSE(HTWorkspaceHasForegroundApplicationScenes());
    EXPECT_FALSE(HTWorkspaceCurrentApplication());
    if (c.locks) {
        EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
        EXPECT_TRUE(HTDeviceLockController::sharedController()->isPasscodeLocked());
        EXPECT_EQ(HTWorkspaceActiveAlert(), HTTestLockScreen());
    } else {
        auto callScreen = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(HTWorkspaceActiveAlert());
        EXPECT_TRUE(callScreen && callScreen->matchesInCallUIService()) << "the call's screen is in front";
        EXPECT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
    }
    ASSERT_TRUE(HTRenderScreenToTestImage(c.image, 1));
}

const HTCallAsTheSwitcherLeavesCase kCallAsTheSwitcherLeavesCases[] = {
    {"ExitsByItself", false, false, "call-as-switcher-leaves-app-exited"},
    {"Crashes", true, false, "call-as-switcher-leaves-app-crashed"},
    {"ExitsThenTheLockButton", false, true, "call-as-switcher-leaves-app-exited-locked"},
};

INSTANTIATE_TEST_SUITE_P(Ends, HTCallAsTheSwitcherLeavesShellTest, testing::ValuesIn(kCallAsTheSwitcherLeavesCases),
                         [](const testing::TestParamInfo<HTCallAsTheSwitcherLeavesCase>& info) { return info.param.name; });

} // namespace
