#include "support/HTShellTestCase.h"
#include "support/HTTestLockScreen.h"
#include "support/HTTestLockState.h"
#include "support/HTTestPlugins.h"

#include "aggregation/AGClient.h"
#include "alerts/HTMainAlertManager.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "core/HTUserAgent.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenActionContext.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceEntity.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// A passcode-locked device whose lock screen was taken away (as a broken transition would).
class HTDeviceCoherencyTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        writePlist("/home/Library/Security/DeviceLock.plist", FNValue::dictionary({{"PasscodeSet", true}}));
        boot();
        // Straight off the alert manager: a workspace transition would check coherency itself.
        HTWorkspaceAlertManager()->deactivate(HTTestLockScreen());
        ASSERT_EQ(HTWorkspaceActiveAlert(), nullptr);
    }
    bool lockScreenIsUp() const
    {
        return HTWorkspaceActiveAlert() == HTTestLockScreen();
    }
};

// Ending a transaction with nothing allowed in front locks the device again. Going home, the
// restored home-screen content locks it already, before the coherency check would.
TEST_F(HTDeviceCoherencyTest, NothingInFrontLocksAgain)
{
    // A plain request for the home screen, past the lock-screen check going home makes.
    auto workspace = HTMainWorkspace::sharedInstance();
    auto request = std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(workspace->createRequestWithOptions(0));
    request->modifyApplicationContext([](HTWorkspaceApplicationTransitionContext& context) {
        context.setEntityForLayoutRole(HTWorkspaceHomeScreenEntity::entity(), HTLayoutRolePrimary);
    });
    request->setTransactionProvider([workspace](const auto& request) {
        return workspace->_selectTransactionForAppActivationRequest(request);
    });
    workspace->executeTransitionRequest(request);
    runUntilIdle();
    EXPECT_TRUE(lockScreenIsUp());
}

// The camera may stay in front of a passcode-locked device.
TEST_F(HTDeviceCoherencyTest, LockExemptApplicationStays)
{
    auto camera = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.camera");
    ASSERT_TRUE(HTWorkspaceActivateApplication(camera));
    runUntilIdle();
    EXPECT_EQ(HTWorkspaceCurrentApplication(), camera);
    EXPECT_FALSE(lockScreenIsUp());
    EXPECT_FALSE(log_.contains("Re-locking device"));
}


constexpr const char* kCoherencyCounter = "com.varnel.hearth.workspace.devicecoherencycheckfailed";

// A way past the passcode that unlocks the interface of the passcode-locked demo phone while the
// device stays passcode-locked, and what it brings up (an application or a URL; none: the home
// screen).
struct HTCoherencyBypass {
    const char* name;
    const char* target;
    std::function<void(const std::string& target)> unlock;
};

class HTDeviceCoherencyBypassTest : public HTShellTestCase, public testing::WithParamInterface<HTCoherencyBypass> {};

std::shared_ptr<HTLockScreenViewController> HTCoherencyLockScreen()
{
    return HTTestLockScreen();
}

// The lock screen's action in force, allowed past the passcode, launches the target; the lock
// screen unlocks to run it, as it does for a chosen notification.
void HTCoherencyBypassingAction(const std::string& target)
{
    auto context = std::make_shared<HTLockScreenActionContext>();
    context->setCanBypassPinLock(true);
    context->setDeactivateAwayController(true);
    context->setAction([target] {
        HTWorkspaceActivateApplication(HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(target));
    });
    HTCoherencyLockScreen()->setCustomLockScreenActionContext(context);
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(8, FNValue());
}

// The active lock-screen plug-in asks for its URLs to open over the passcode, and the user agent
// opens one with the unlock.
void HTCoherencyPluginURL(const std::string& url)
{
    HTTestPlugins plugins;
    plugins.installLockScreenPlugin("URLOpener", {{"wantsToOpenURLsWhilePasscodeLocked", true}});
    HTCoherencyLockScreen()->enableLockScreenBundleWithNameActivationContextAuxiliaryActivationAnimationBlock("URLOpener", FNValue(),
                                                                                                             nullptr);
    FNRunLoopTesting::runUntilIdleForTesting();
    ASSERT_TRUE(HTCoherencyLockScreen()->activeLockScreenPluginController());
    EXPECT_TRUE(HTUserAgent::sharedUserAgent()->launchFromSourceWithURLBundleIDAllowUnlock(1, url, std::nullopt, true));
}

} // namespace

// Every unlock that skips the passcode ends in a transaction that checks what is in front of the
// still passcode-locked device: an application that may not run there, or the home screen, locks
// the interface again (counted for each transaction that found it so). (The camera, which may
// stay, is pinned above.)
TEST_P(HTDeviceCoherencyBypassTest, UnlockPastThePasscodeLocksAgain)
{
    const HTCoherencyBypass& bypass = GetParam();
    writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234"));
    boot();
    runTransitions();
    auto lock = HTLockScreenManager::sharedInstance();
    ASSERT_TRUE(lock->isUILocked());
    const std::int64_t counted = AGClientValueForScalarKey(kCoherencyCounter);
    bypass.unlock(bypass.target);
    runTransitions();
    advance(1);
    runTransitions();
    EXPECT_TRUE(HTDeviceLockController::sharedController()->isPasscodeLocked());
    EXPECT_TRUE(lock->isUILocked());
    EXPECT_EQ(HTWorkspaceActiveAlert(), HTCoherencyLockScreen());
    EXPECT_FALSE(HTWorkspaceIsShowingHomeScreen());
    EXPECT_TRUE(log_.contains("Re-locking device because device coherency check failed"));
    EXPECT_GT(AGClientValueForScalarKey(kCoherencyCounter), counted);
}

INSTANTIATE_TEST_SUITE_P(
    Bypasses, HTDeviceCoherencyBypassTest,
    testing::Values(HTCoherencyBypass{"ActionToNotes", "com.varnel.notes", HTCoherencyBypassingAction},
                    HTCoherencyBypass{"BypassOptionToTheHomeScreen", "",
                                      [](const std::string&) {
                                          HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(
                                              8, FNValue::dictionary({{HTUIUnlockOptionsBypassPasscodeKey, true}}));
                                      }},
                    HTCoherencyBypass{"PluginURLToMaps", "maps://?q=harbour", HTCoherencyPluginURL}),
    [](const auto& info) { return std::string(info.param.name); });
