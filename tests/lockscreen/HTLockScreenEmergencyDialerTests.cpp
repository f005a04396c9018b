#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"
#include "support/HTTestLockScreen.h"
#include "support/HTTestLockState.h"

#include "foundation/FNNotificationCenter.h"
#include "hearthui/HTUIEmergencyCallHostViewController.h"
#include "hearthuiservices/HTUIPasscodeLockViewWithKeypad.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenEmergencyCallViewController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScrollView.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWTouchInjector.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kDialerLockFile = "/home/Library/Security/DeviceLock.plist";

// The demo phone with a passcode, locked on its passcode page, blocked after too many wrong
// passcodes when asked; the dialer service answers after its connection delay.
class HTLockScreenEmergencyDialerTest : public HTShellTestCase {
protected:
    void bootLocked(bool blocked)
    {
        writePlist(kDialerLockFile, HTLockStateWithPasscode("1234", {{"Blocked", blocked}}));
        boot();
        runTransitions();
        if (!HTLockScreenManager::sharedInstance()->isUILocked()) {
            HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(
                1, FNValue::dictionary({{HTUILockOptionsUseScreenOffModeKey, false}}));
            runTransitions();
        }
        ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
        ASSERT_EQ(HTDeviceLockController::sharedController()->isBlocked(), blocked);
        if (blocked) {
            // The blocked screen of a phone asks for the dialer itself once it is up.
            advance(1);
            runTransitions();
            answer();
            ASSERT_TRUE(lockScreen()->emergencyCallController());
        }
        lockScreen()->setPasscodeLockVisibleAnimatedCompletion(true, false, {});
        runTransitions();
        ASSERT_EQ(view()->currentPage(), HTLockScreenPagePasscode);
    }
    static std::shared_ptr<HTLockScreenViewController> lockScreen()
    {
        return HTTestLockScreen();
    }
    static std::shared_ptr<HTLockScreenView> view() { return lockScreen()->lockScreenView(); }
    static std::shared_ptr<HTUIEmergencyCallService> service() { return HTUIEmergencyCallService::sharedService(); }
    static std::shared_ptr<HTUIPasscodeLockViewWithKeypad> keypad()
    {
        return std::dynamic_pointer_cast<HTUIPasscodeLockViewWithKeypad>(view()->passcodeView());
    }
    // A finger taps one of the keypad's buttons where it shows on the screen.
    void tap(const std::shared_ptr<PWView>& button)
    {
        ASSERT_TRUE(button);
        view()->layoutIfNeeded();
        keypad()->layoutIfNeeded();
        ASSERT_FALSE(button->isHidden());
        const FNRect frame = button->convertRectToView(button->bounds(), nullptr);
        PWTouchInjector injector;
        const int finger = injector.touchDownAtPoint({frame.midX(), frame.midY()});
        runUntilIdle();
        injector.liftTouch(finger);
        runUntilIdle();
    }
    // The passcode view's emergency button.
    void pressEmergency()
    {
        ASSERT_TRUE(keypad());
        tap(keypad()->emergencyCallButton());
    }
    void answer() { advance(service()->connectionDelay() + 0.01); runTransitions(); }
    static bool scrollingEnabled() { return view()->scrollView()->isScrollEnabled(); }
    static std::set<std::string> matching() { return HTUIBiometricEventMonitor::sharedInstance()->matchingDisabledRequesters(); }
    static std::shared_ptr<PWStatusBarStyleRequest> barRequest() { return PWApplication::sharedApplication()->statusBar()->styleRequest(); }
};

} // namespace

// On a device that is not blocked the dialer comes over the passcode page with the status bar
// dark and scrolling and fingerprint matching held off, and a dismissal takes it away again.
TEST_F(HTLockScreenEmergencyDialerTest, DialerComesAndGoesOnAnUnblockedDevice)
{
    bootLocked(false);
    pressEmergency();
    EXPECT_FALSE(scrollingEnabled()) << "scrolling waits for the dialer";
    EXPECT_TRUE(matching().count("EmergencyDialer"));
    EXPECT_FALSE(lockScreen()->emergencyCallController());
    answer();
    auto host = lockScreen()->emergencyCallController();
    ASSERT_TRUE(host);
    EXPECT_EQ(host->parentViewController(), lockScreen());
    EXPECT_TRUE(view()->isShowingEmergencyCall());
    EXPECT_EQ(view()->emergencyCallView(), host->view());
    ASSERT_TRUE(barRequest());
    ASSERT_TRUE(barRequest()->foregroundColor());
    EXPECT_TRUE(barRequest()->foregroundColor()->isEqual(PWColor::blackColor().get()));
    EXPECT_EQ(barRequest()->legibilityStyle(), 0);
    EXPECT_TRUE(lockScreen()->isMakingEmergencyCall());
    host->dialDigit('1');
    host->dialDigit('1');
    host->dialDigit('2');
    HTRenderViewToTestImage(host->view(), "lockscreen-emergency-dialer", 1);

    host->dismiss();
    advance(0.5);
    runTransitions();
    EXPECT_FALSE(lockScreen()->emergencyCallController());
    EXPECT_FALSE(host->parentViewController());
    EXPECT_FALSE(view()->isShowingEmergencyCall());
    EXPECT_FALSE(lockScreen()->isMakingEmergencyCall());
    EXPECT_TRUE(scrollingEnabled());
    EXPECT_FALSE(matching().count("EmergencyDialer"));
    EXPECT_FALSE(barRequest()->foregroundColor() && barRequest()->foregroundColor()->isEqual(PWColor::blackColor().get()))
        << "the lock screen's own colour comes back";
}

// A blocked device leaves the status bar and scrolling alone, attaches the host its blocked screen
// asked for on every launch, keeps it when the dialer is put away (only scrolling to the lock page, where no
// call is being made) and asks for a fresh one when the dialer ends by itself.
TEST_F(HTLockScreenEmergencyDialerTest, BlockedDeviceKeepsItsDialerAndRenewsAnEndedOne)
{
    bootLocked(true);
    const auto before = barRequest();
    const int requests = service()->connectionRequestCount();
    pressEmergency();
    answer();
    auto host = lockScreen()->emergencyCallController();
    ASSERT_TRUE(host);
    EXPECT_EQ(barRequest(), before) << "a blocked device keeps its status bar";
    EXPECT_TRUE(scrollingEnabled());
    EXPECT_TRUE(lockScreen()->isMakingEmergencyCall());

    pressEmergency();
    runUntilIdle();
    EXPECT_EQ(service()->connectionRequestCount(), requests) << "every launch reuses the blocked screen's host";
    EXPECT_EQ(lockScreen()->emergencyCallController(), host);

    host->dismiss();
    advance(0.5);
    runTransitions();
    EXPECT_EQ(lockScreen()->emergencyCallController(), host) << "the dialer stays for the next use";
    EXPECT_EQ(view()->currentPage(), HTLockScreenPageLock);
    EXPECT_FALSE(lockScreen()->isMakingEmergencyCall()) << "the main page shows";
    EXPECT_FALSE(matching().count("EmergencyDialer"));

    service()->endSessionsWithError({"HTUIEmergencyCallErrorDomain", 1, "dialer ended"});
    EXPECT_NE(lockScreen()->emergencyCallController(), host);
    EXPECT_EQ(service()->connectionRequestCount(), requests + 1) << "a blocked device always offers a fresh dialer";
    answer();
    ASSERT_TRUE(lockScreen()->emergencyCallController());
    EXPECT_NE(lockScreen()->emergencyCallController(), host);
}

// A refusing service on a blocked device is asked again only after the retry delay, one request at
// a time, and no more once the block has ended.
TEST_F(HTLockScreenEmergencyDialerTest, RefusedDialerOnABlockedDeviceIsRetriedAfterADelay)
{
    bootLocked(true);
    service()->setRefusesConnections(true);
    const int requests = service()->connectionRequestCount();
    // The blocked screen's dialer ends; the fresh one it asks for is refused.
    service()->endSessionsWithError({"HTUIEmergencyCallErrorDomain", 1, "dialer ended"});
    pressEmergency();
    answer();
    EXPECT_EQ(service()->connectionRequestCount(), requests + 1) << "no retry at once";
    EXPECT_FALSE(matching().count("EmergencyDialer")) << "a failed creation gives matching back";
    advance(HTLockScreenViewController::kEmergencyDialerRetryDelay);
    runUntilIdle();
    EXPECT_EQ(service()->connectionRequestCount(), requests + 2);
    answer();
    EXPECT_EQ(service()->connectionRequestCount(), requests + 2);

    FNNotificationCenter::defaultCenter()->postNotificationName("kHTSyncSessionBegan", nullptr);
    ASSERT_FALSE(HTDeviceLockController::sharedController()->isBlocked());
    service()->setRefusesConnections(false);
    advance(HTLockScreenViewController::kEmergencyDialerRetryDelay + 1);
    runTransitions();
    EXPECT_EQ(service()->connectionRequestCount(), requests + 2) << "the block ended: no more retries";
    EXPECT_FALSE(lockScreen()->emergencyCallController());
}

// The keypad's Cancel, tapped by a finger, goes back to the lock page and leaves the phone locked.
TEST_F(HTLockScreenEmergencyDialerTest, CancelGoesBackToTheLockPage)
{
    bootLocked(false);
    ASSERT_TRUE(keypad());
    HTRenderScreenToTestImage("lockscreen-passcode-page-buttons", 1);
    tap(keypad()->cancelButton());
    advance(1);
    runTransitions();
    EXPECT_EQ(view()->currentPage(), HTLockScreenPageLock);
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    EXPECT_FALSE(lockScreen()->emergencyCallController());
}
