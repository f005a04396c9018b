#include "support/HTShellTestCase.h"
#include "support/HTTestLockScreen.h"
#include "support/HTTestLockState.h"

#include "compositing/GXImage.h"
#include "device/HTBacklightController.h"
#include "device/HTClockNotificationManager.h"
#include "device/HTDateTimeController.h"
#include "device/HTPreciseClockTimer.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNTimeZone.h"
#include "foundation/FNUserDefaults.h"
#include "hearthfoundation/HTFLockScreenDateView.h"
#include "hearthuiservices/HTUIPasscodeLockView.h"
#include "localnotifications/UESNotificationScheduler.h"
#include "lockscreen/HTLockScreenDateViewController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenStatusTextViewController.h"
#include "lockscreen/HTLockScreenTimerView.h"
#include "lockscreen/HTLockScreenTimerViewController.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "statusbar/HTAppStatusBarManager.h"
#include "statusbar/HTMainStatusBarStateProvider.h"
#include "statusbar/HTStatusBarAlphaChangeAssertion.h"
#include "support/HTTestImages.h"
#include "timekeeper/TKCountdownManager.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWStatusBarWindow.h"
#include "toolkit/_PWLegibilityLabel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kComponentsTestPasscodeFile = "/home/Library/Security/DeviceLock.plist";

// The booted demo phone, locked.
class HTLockScreenComponentsTest : public HTShellTestCase {
protected:
    void bootLocked(bool passcode = false)
    {
        if (passcode)
            writePlist(kComponentsTestPasscodeFile, HTLockStateWithPasscode("1234"));
        boot();
        runTransitions();
        if (!manager()->isUILocked())
            lock();
        ASSERT_TRUE(manager()->isUILocked());
    }
    static std::shared_ptr<HTLockScreenManager> manager() { return HTLockScreenManager::sharedInstance(); }
    static std::shared_ptr<HTLockScreenViewController> controller() { return HTTestLockScreen(manager()); }
    void unlock()
    {
        manager()->unlockUIFromSourceWithOptions(0, FNValue::dictionary({{HTUIUnlockOptionsBypassPasscodeKey, true}}));
        runTransitions();
    }
    // A lock that leaves the screen on.
    void lock()
    {
        manager()->lockUIFromSourceWithOptions(1, FNValue::dictionary({{HTUILockOptionsUseScreenOffModeKey, false}}));
        runTransitions();
    }
};

// The clock application's countdown, due in the seconds given (past when negative).
std::shared_ptr<UESLocalNotification> componentsCountdown(double inSeconds, const char* identifier = TKCountdownTimerNotificationIdentifier)
{
    return std::make_shared<UESLocalNotification>(identifier, FNDate::now().dateByAddingTimeInterval(inSeconds));
}

// Hears the countdown's starts and stops.
class ComponentsTimerDelegate : public HTLockScreenTimerViewControllerDelegate {
public:
    void timerControllerDidStartTimer(HTLockScreenTimerViewController&) override { events.push_back("start"); }
    void timerControllerDidStopTimer(HTLockScreenTimerViewController&) override { events.push_back("stop"); }
    std::vector<std::string> events;
};

} // namespace

// A lock loads a fresh view with the clock and the status text in their slots (no passcode view
// without a passcode); the unlocked lock screen has no view and its clock no minute updates; the
// next lock loads another view with the same clock controller.
TEST_F(HTLockScreenComponentsTest, EachShowingLoadsAFreshViewWithItsComponents)
{
    bootLocked();
    auto first = controller()->lockScreenView();
    ASSERT_TRUE(first);
    auto date = controller()->dateViewController();
    ASSERT_TRUE(date);
    EXPECT_EQ(first->dateView(), date->dateViewIfExists());
    EXPECT_TRUE(std::dynamic_pointer_cast<HTFLockScreenDateView>(first->dateView()));
    EXPECT_EQ(date->parentViewController(), controller());
    EXPECT_TRUE(date->isRegisteredForMinuteUpdates());
    EXPECT_EQ(first->statusTextView(), controller()->statusTextViewController()->statusTextView());
    EXPECT_FALSE(first->passcodeView());
    EXPECT_FALSE(first->timerView());

    controller()->setHasAuthenticatedForNotificationAction(true);
    unlock();
    ASSERT_FALSE(manager()->isUILocked());
    EXPECT_FALSE(controller()->lockScreenView());
    EXPECT_FALSE(controller()->hasAuthenticatedForNotificationAction());
    EXPECT_FALSE(date->parentViewController());
    EXPECT_FALSE(date->isRegisteredForMinuteUpdates());
    EXPECT_FALSE(date->dateViewIfExists());
    EXPECT_FALSE(first->superview());

    lock();
    auto second = controller()->lockScreenView();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(controller()->dateViewController(), date);
    EXPECT_EQ(second->dateView(), date->dateViewIfExists());
    EXPECT_TRUE(date->isRegisteredForMinuteUpdates());
}

// A passcode-locked phone shows a passcode view of the passcode's style; asking again with the
// style unchanged leaves the very view in place.
TEST_F(HTLockScreenComponentsTest, PasscodeViewFollowsTheDeviceLock)
{
    bootLocked(true);
    auto view = controller()->lockScreenView();
    ASSERT_TRUE(view);
    auto passcode = view->passcodeView();
    ASSERT_TRUE(passcode);
    EXPECT_EQ(passcode->style(), HTUIPasscodeStyleFourDigit);
    controller()->_addRemoveOrChangePasscodeViewIfNecessary();
    EXPECT_EQ(view->passcodeView(), passcode);
    // Without the right to add, an existing view stays only when it may not be removed either.
    controller()->_addRemoveOrChangePasscodeViewIfNecessaryCanAddCanRemove(false, false);
    EXPECT_EQ(view->passcodeView(), passcode);
    controller()->_addRemoveOrChangePasscodeViewIfNecessaryCanAddCanRemove(false, true);
    EXPECT_FALSE(view->passcodeView());
}

// Locked with the screen off, the lock screen's clock and countdown stand still; an unlock request
// that wakes a passcode-locked phone starts the fade-in, the clock held still while it runs.
TEST_F(HTLockScreenComponentsTest, ScreenOffAndTheWakeFadeIn)
{
    bootLocked(true);
    // The lock button: the screen goes dark and the interface locks in screen-off mode.
    HTBacklightController::sharedInstance()->setBacklightFactorSource(0, 0);
    manager()->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    ASSERT_FALSE(HTBacklightController::sharedInstance()->screenIsOn());
    ASSERT_TRUE(controller()->isInScreenOffMode());
    auto date = controller()->dateViewController();
    ASSERT_TRUE(date);
    EXPECT_TRUE(date->disablesUpdates());
    EXPECT_FALSE(date->isRegisteredForMinuteUpdates());
    EXPECT_FALSE(controller()->timerViewController()->isEnabled());

    manager()->unlockUIFromSourceWithOptions(
        1, FNValue::dictionary({{HTUIUnlockOptionsTurnOnScreenFirstKey, true}, {HTUIUnlockOptionsStartFadeInAnimation, true}}));
    EXPECT_TRUE(HTLockScreenViewController::_isFadeInAnimationInProgress());
    EXPECT_TRUE(date->disablesUpdates());
    runTransitions();
    EXPECT_TRUE(manager()->isUILocked());
    EXPECT_FALSE(controller()->isInScreenOffMode());
    EXPECT_TRUE(controller()->timerViewController()->isEnabled());
}

// The scrolling flag is the process's: only a change calls the backlight.
TEST_F(HTLockScreenComponentsTest, ScrollingIdleTimerFlag)
{
    bootLocked();
    const struct {
        bool disable;
        bool changed;
        bool held;
    } steps[] = {{true, true, true}, {true, false, true}, {false, true, false}, {false, false, false}};
    for (const auto& step : steps) {
        EXPECT_EQ(HTLockScreenViewController::_disableIdleTimer(step.disable), step.changed);
        EXPECT_EQ(HTBacklightController::sharedInstance()->idleTimerDisabledReasons().contains(
                      "HTLockScreenViewControllerDidBeginScrolling"),
                  step.held);
    }
}

// Over the plain lock screen the clock is fully opaque and the status bar follows it, without the
// time (the lock screen shows its own clock); the alpha assertion goes at unlock.
TEST_F(HTLockScreenComponentsTest, ClockAndStatusBarOverThePlainLockScreen)
{
    bootLocked();
    EXPECT_DOUBLE_EQ(controller()->_effectiveOpacityForVisibleDateView(), 1);
    EXPECT_DOUBLE_EQ(controller()->_effectiveVisibleStatusBarAlpha(), 1);
    EXPECT_TRUE(controller()->_shouldShowDate());
    auto assertion = controller()->statusBarAssertion();
    ASSERT_TRUE(assertion);
    EXPECT_EQ(assertion->level(), 5u);
    EXPECT_DOUBLE_EQ(assertion->alpha(), 1);
    EXPECT_FALSE(controller()->shouldShowLockStatusBarTime());
    EXPECT_FALSE(HTMainStatusBarStateProvider::sharedInstance()->isTimeEnabled());
    // The shell's own bar stands over the lock screen; the lock screen draws none of its own.
    auto lockView = controller()->lockScreenView();
    ASSERT_TRUE(lockView && lockView->window());
    auto barWindow = PWStatusBarWindow::sharedStatusBarWindow();
    EXPECT_GT(barWindow->windowLevel(), lockView->window()->windowLevel());
    EXPECT_FALSE(barWindow->isHidden());
    EXPECT_DOUBLE_EQ(HTAppStatusBarManager::sharedInstance()->statusBarAlpha(), 1);
    // Its fake bars stand hidden for the transitions that need them.
    std::function<bool(const PWView&)> showsBar = [&](const PWView& view) {
        for (const auto& child : view.subviews()) {
            if (child->isHidden() || child->alpha() <= 0)
                continue;
            if (std::dynamic_pointer_cast<PWStatusBar>(child) || showsBar(*child))
                return true;
        }
        return false;
    };
    EXPECT_FALSE(showsBar(*lockView));
    ASSERT_TRUE(HTRenderScreenToTestImage("lock-screen-status-bar-phone", 2));
    unlock();
    EXPECT_FALSE(controller()->statusBarAssertion());
    EXPECT_TRUE(HTMainStatusBarStateProvider::sharedInstance()->isTimeEnabled());
}

// The clock shows the override date without minute updates; giving real time back starts them.
// Updates switched off and on again start them once more; the screen turning on shows the date
// even while they are off.
TEST_F(HTLockScreenComponentsTest, ClockFollowsOverrideAndUpdates)
{
    bootLocked();
    auto date = controller()->dateViewController();
    ASSERT_TRUE(date);
    auto dates = HTDateTimeController::sharedInstance();
    const FNDate pinned = FNDate::withTimeIntervalSince1970(1798761600.0 + 9 * 3600 + 41 * 60);
    dates->setOverrideDate(pinned);
    runUntilIdle();
    EXPECT_FALSE(date->isRegisteredForMinuteUpdates());
    EXPECT_EQ(date->dateViewIfExists()->date(), pinned);
    auto image = HTRenderScreenToTestImage("lock-screen-clock-phone", 1);
    ASSERT_TRUE(image);
    EXPECT_EQ(date->dateViewIfExists()->timeLabel()->text(), "9:41");

    dates->setOverrideDate(std::nullopt);
    runUntilIdle();
    EXPECT_TRUE(date->isRegisteredForMinuteUpdates());
    EXPECT_NE(date->dateViewIfExists()->date(), pinned);
    // Another text size draws the clock anew, at the time it is then.
    const FNDate shown = date->dateViewIfExists()->date();
    advance(5);
    ASSERT_NE(HTPreciseClockTimer::now(), shown);
    FNNotificationCenter::defaultCenter()->postNotificationName(PWContentSizeCategoryDidChangeNotification);
    EXPECT_EQ(date->dateViewIfExists()->date(), HTPreciseClockTimer::now());

    date->setDisablesUpdates(true);
    EXPECT_FALSE(date->isRegisteredForMinuteUpdates());
    dates->setOverrideDate(pinned);
    FNNotificationCenter::defaultCenter()->postNotificationName(HTBacklightLevelChangedNotification);
    EXPECT_EQ(date->dateViewIfExists()->date(), pinned);
    dates->setOverrideDate(std::nullopt);
    date->setDisablesUpdates(false);
    EXPECT_TRUE(date->isRegisteredForMinuteUpdates());

    // Another time zone, as the date-time cache tells it, reads the same moment in that zone.
    dates->setOverrideDate(pinned);
    runUntilIdle();
    FNUserDefaults::globalDomain()->setObjectForKey("GMT+01:00", kFNGlobalPreferencesTimeZoneKey);
    runUntilIdle();
    EXPECT_EQ(date->dateViewIfExists()->timeLabel()->text(), "10:41");
}

// The countdown ticks only while enabled with an end ahead, and stops by itself at its end; the
// first countdown of the clock's schedule wins, a schedule without one stops it.
TEST_F(HTLockScreenComponentsTest, CountdownFromTheClockSchedule)
{
    bootLocked();
    auto timer = HTLockScreenTimerViewController::make();
    auto delegate = std::make_shared<ComponentsTimerDelegate>();
    timer->setDelegate(delegate);
    auto schedule = [this](const UESLocalNotifications& list) {
        UESNotificationScheduler::scheduleLocalNotificationsForBundleIdentifier(HTClockApplicationBundleIdentifier, list);
        runUntilIdle();
    };

    schedule({componentsCountdown(-5)});
    timer->setEnabled(true);
    EXPECT_FALSE(timer->isTimerActive());
    EXPECT_EQ(delegate->events.back(), "stop");

    delegate->events.clear();
    auto second = componentsCountdown(120);
    schedule({std::make_shared<UESLocalNotification>("wake", FNDate::now().dateByAddingTimeInterval(60)), componentsCountdown(30), second});
    EXPECT_TRUE(timer->isTimerActive());
    ASSERT_TRUE(timer->endDate());
    EXPECT_NEAR(timer->endDate()->timeIntervalSinceDate(FNDate::now()), 30, 0.5);
    EXPECT_EQ(delegate->events.back(), "start");

    // The first ends; the next countdown of the schedule follows.
    advance(31);
    runUntilIdle();
    EXPECT_TRUE(timer->isTimerActive());
    ASSERT_TRUE(timer->endDate());
    EXPECT_NEAR(timer->endDate()->timeIntervalSinceDate(FNDate::now()), 89, 1);
    advance(90);
    runUntilIdle();
    EXPECT_FALSE(timer->isTimerActive());
    EXPECT_FALSE(timer->endDate());
    EXPECT_EQ(delegate->events.back(), "stop");

    schedule({componentsCountdown(50)});
    EXPECT_TRUE(timer->isTimerActive());
    schedule({std::make_shared<UESLocalNotification>("wake", FNDate::now().dateByAddingTimeInterval(60))});
    EXPECT_FALSE(timer->isTimerActive());
    EXPECT_FALSE(timer->endDate());
}

// A running countdown takes its slot on the lock screen and hides the date line; its end gives both back.
TEST_F(HTLockScreenComponentsTest, CountdownOnTheLockScreen)
{
    bootLocked();
    UESNotificationScheduler::scheduleLocalNotificationsForBundleIdentifier(HTClockApplicationBundleIdentifier,
                                                                           {componentsCountdown(65)});
    runUntilIdle();
    auto view = controller()->lockScreenView();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->timerView(), controller()->timerViewController()->timerView());
    EXPECT_FALSE(controller()->_shouldShowDate());
    HTRenderScreenToTestImage("lock-screen-countdown-phone", 1);
    advance(66);
    runUntilIdle();
    EXPECT_FALSE(view->timerView());
    EXPECT_TRUE(controller()->_shouldShowDate());
}
