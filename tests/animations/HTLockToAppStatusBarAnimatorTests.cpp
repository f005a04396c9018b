#include "support/HTShellTestCase.h"

#include "animations/HTLockToAppStatusBarAnimator.h"
#include "core/HTCommon.h"
#include "foundation/FNUserDefaults.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockStateAggregator.h"
#include "statusbar/HTAppStatusBarManager.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "statusbar/HTMainStatusBarStateProvider.h"
#include "statusbar/HTStatusBarChangeAssertion.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWStatusBarWindow.h"
#include "toolkit/_PWLegibilitySettings.h"
#include "wallpaper/HTWallpaperController.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kHiddenReason = "animateStatusBarFromLockToHome";
// A legibility style no folder has, so a change shows.
constexpr std::int64_t kLockLegibility = 41;

// The booted phone with the shell's status bar in the lock screen's look: another style, no
// legibility style, no time.
class HTLockToAppStatusBarAnimatorTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        boot();
        putLockLook();
    }
    static void putLockLook()
    {
        HTGlobalApplication()->setStatusBarStyleAnimated(0, false);
        HTGlobalApplication()->statusBar()->setStyleRequest(std::make_shared<PWStatusBarStyleRequest>(0, false, kLockLegibility));
        HTMainStatusBarStateProvider::sharedInstance()->enableTime(false);
    }
    void TearDown() override { FNUserDefaults::globalDomain()->removeObjectForKey(kPWAccessibilityReduceMotionKey); }

    static bool hiddenAssertionHeld()
    {
        for (const auto& assertion : HTAppStatusBarSettingsAssertion::validAssertions())
            if (assertion->reason() == kHiddenReason && assertion->level() == 6 && assertion->statusBarHidden())
                return true;
        return false;
    }
    static bool switched() { return HTGlobalApplication()->statusBarStyle() == HTDefaultStatusBarStyle(); }
    static bool timeOn() { return HTMainStatusBarStateProvider::sharedInstance()->isTimeEnabled(); }
    static std::int64_t legibilityStyle() { return HTGlobalApplication()->statusBar()->styleRequest()->legibilityStyle(); }
    static std::int64_t folderLegibilityStyle()
    {
        return HTWallpaperController::sharedInstance()->legibilitySettingsForVariant(1)->style();
    }
    void showShellStatusBar(bool shown)
    {
        HTAppStatusBarManager::sharedInstance()->setStatusBarAlpha(shown ? 1 : 0);
        ASSERT_EQ(HTAppStatusBarManager::sharedInstance()->isStatusBarHidden(), !shown);
    }
};

} // namespace

// Without reduce motion: the look changes only when the 0.25 s fade-out has ended; both
// assertions are held until then, and the hidden bar comes back in the fade-in.
TEST_F(HTLockToAppStatusBarAnimatorTest, SwitchesAfterTheFadeOut)
{
    auto animator = std::make_shared<HTLockToAppStatusBarAnimator>();
    animator->animateStatusBarFromLockToHome();
    ASSERT_TRUE(animator->disableStatusBarAlphaChangeAssertion());
    EXPECT_EQ(animator->disableStatusBarAlphaChangeAssertion()->reason(), "HTLockToAppStatusBarAnimator");
    std::weak_ptr<HTLockToAppStatusBarAnimator> weak = animator;
    animator.reset(); // the blocks keep it alive
    struct Row {
        double time;
        bool hidden, alphaFrozen, switchedYet;
    };
    const Row rows[] = {{0, true, true, false}, {0.1, true, true, false}, {0.24, true, true, false}, {0.26, false, false, true}, {0.6, false, false, true}};
    double now = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.time);
        advance(row.time - now);
        runUntilIdle();
        now = row.time;
        EXPECT_EQ(hiddenAssertionHeld(), row.hidden);
        auto alive = weak.lock();
        EXPECT_EQ(alive && alive->disableStatusBarAlphaChangeAssertion(), row.alphaFrozen);
        EXPECT_EQ(switched(), row.switchedYet);
        EXPECT_EQ(timeOn(), row.switchedYet);
    }
    EXPECT_EQ(legibilityStyle(), folderLegibilityStyle());
}

// A fade-out cut short still switches the look and brings the bar back.
TEST_F(HTLockToAppStatusBarAnimatorTest, FadeOutCutShortStillSwitches)
{
    showShellStatusBar(true);
    auto animator = std::make_shared<HTLockToAppStatusBarAnimator>();
    animator->animateStatusBarFromLockToHome();
    advance(0.05);
    runUntilIdle();
    ASSERT_FALSE(switched());
    PWStatusBarWindow::sharedStatusBarWindow()->statusBar()->removeAllAnimations();
    runUntilIdle();
    EXPECT_TRUE(switched());
    EXPECT_TRUE(timeOn());
    EXPECT_FALSE(hiddenAssertionHeld());
    EXPECT_FALSE(animator->disableStatusBarAlphaChangeAssertion());
}

// With reduce motion the look changes at once; alpha changes are frozen only while the shell's
// bar is hidden, until the factory animation ends.
TEST_F(HTLockToAppStatusBarAnimatorTest, ReduceMotionSwitchesAtOnce)
{
    FNUserDefaults::globalDomain()->setBoolForKey(true, kPWAccessibilityReduceMotionKey);
    ASSERT_TRUE(HTReduceMotionEnabled());
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden);
        putLockLook();
        showShellStatusBar(!hidden);
        auto animator = std::make_shared<HTLockToAppStatusBarAnimator>();
        animator->animateStatusBarFromLockToHome();
        EXPECT_TRUE(switched());
        EXPECT_TRUE(timeOn());
        EXPECT_FALSE(hiddenAssertionHeld());
        EXPECT_EQ(animator->disableStatusBarAlphaChangeAssertion() != nullptr, hidden);
        advance(5);
        runUntilIdle();
        EXPECT_FALSE(animator->disableStatusBarAlphaChangeAssertion());
    }
}

// While the interface is still locked the legibility stays; style and time change.
TEST_F(HTLockToAppStatusBarAnimatorTest, LockedKeepsLegibility)
{
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runUntilIdle();
    ASSERT_NE(HTLockStateAggregator::sharedInstance()->lockState(), 0u);
    HTGlobalApplication()->statusBar()->setStyleRequest(std::make_shared<PWStatusBarStyleRequest>(0, false, kLockLegibility));
    std::make_shared<HTLockToAppStatusBarAnimator>()->animateStatusBarFromLockToHome();
    advance(0.3);
    runUntilIdle();
    EXPECT_TRUE(switched());
    EXPECT_TRUE(timeOn());
    EXPECT_EQ(legibilityStyle(), kLockLegibility);
}
