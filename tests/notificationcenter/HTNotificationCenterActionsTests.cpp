#include "hearthuiservices/HTUIPasscodeLockNumberPad.h"
#include "hearthuiservices/HTUIPasscodeLockViewWithKeypad.h"
#include "lockscreen/HTLockScreenActionContext.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenPasscodeOverlayViewController.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen/HTUIPasscodeViewWithLockScreenStyle.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "postwall/POAction.h"
#include "postwall/POBulletin.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestLockScreen.h"
#include "support/HTTestLockState.h"
#include "support/HTTestPasscodeOverlay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The demo phone with a passcode, locked; row actions reach the centre as the sheet hands them up.
class HTNotificationCenterActionsTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234"));
        bootLocked();
        ASSERT_TRUE(manager()->isUILocked());
    }
    static std::shared_ptr<HTLockScreenManager> manager() { return HTLockScreenManager::sharedInstance(); }
    static std::shared_ptr<HTLockScreenViewController> lockScreen() { return HTTestLockScreen(manager()); }
    static std::shared_ptr<HTNotificationCenterController> centre() { return HTNotificationCenterController::sharedInstance(); }
    // A bulletin whose action counts its runs; a background one runs without opening anything.
    std::shared_ptr<POBulletin> bulletin(bool background, bool authenticationRequired)
    {
        auto made = std::make_shared<POBulletin>();
        made->setBulletinID("row-1");
        made->setSectionID("com.varnel.Messages");
        auto action = POAction::actionWithLaunchBundleIDCallblock("com.varnel.Messages", [this](const auto&) {
            ++runs;
            return true;
        });
        if (background)
            action->setActivationMode(POActionActivationModeBackground);
        action->setAuthenticationRequired(authenticationRequired);
        made->setDefaultAction(action);
        return made;
    }
    int runs = 0;
};

} // namespace

// A row action that opens its application waits behind the passcode: the answer is no, nothing
// runs, and the lock screen keeps the action and turns to its passcode page.
TEST_F(HTNotificationCenterActionsTest, ActionNeedingAnUnlockAsksTheLockScreen)
{
    auto row = bulletin(false, false);
    EXPECT_FALSE(centre()->handleActionForBulletinWithCompletion(row->defaultAction(), row, nullptr));
    advance(1);
    runTransitions();
    EXPECT_EQ(runs, 0);
    ASSERT_TRUE(centre()->lockScreenActionContext());
    EXPECT_TRUE(centre()->lockScreenActionContext()->requiresUIUnlock());
    EXPECT_EQ(lockScreen()->customLockScreenActionContext(), centre()->lockScreenActionContext());
    EXPECT_EQ(lockScreen()->lockScreenView()->currentPage(), HTLockScreenPagePasscode);
    EXPECT_TRUE(manager()->isUILocked());
    centre()->invalidateLockScreenActionContext();
    EXPECT_FALSE(centre()->lockScreenActionContext());
}

// A background action that needs the passcode asks for it over the lock screen and runs only once
// the right passcode is in; a cancelled entry drops it.
TEST_F(HTNotificationCenterActionsTest, ActionNeedingThePasscodeRunsOnSuccessOnly)
{
    auto row = bulletin(true, true);
    EXPECT_FALSE(centre()->handleActionForBulletinWithCompletion(row->defaultAction(), row, nullptr));
    runTransitions();
    ASSERT_TRUE(HTPasscodeOverlayKeypad());
    HTPasscodeOverlayKeypad()->delegate()->passcodeLockViewCancelButtonPressed(HTPasscodeOverlayKeypad());
    advance(1);
    runTransitions();
    EXPECT_EQ(runs, 0);

    EXPECT_FALSE(centre()->handleActionForBulletinWithCompletion(row->defaultAction(), row, nullptr));
    runTransitions();
    ASSERT_TRUE(HTPasscodeOverlayKeypad());
    advance(1);
    runTransitions();
    HTTypeOnPasscodeOverlay("1234");
    advance(1.2);
    runTransitions();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(manager()->isUILocked()) << "the passcode only authenticates";
}
