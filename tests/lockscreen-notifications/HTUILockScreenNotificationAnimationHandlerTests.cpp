#include "foundation/FNQueue.h"
#include "foundation/FNUserDefaults.h"
#include "gestures/HTChevronView.h"
#include "lockscreen-notifications/HTUILockScreenNotificationAnimationHandler.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "statusbar/HTMainStatusBarStateProvider.h"
#include "support/HTShellTestCase.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWScreen.h"
#include "toolkit/_PWGlintyStringView.h"

#include <gtest/gtest.h>

namespace {

using Handler = HTUILockScreenNotificationAnimationHandler;

// The booted phone locked, its lock screen listing a notification view under the top grabber.
class HTUILockScreenNotificationAnimationHandlerTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        boot();
        HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
        runTransitions();
        controller_ = HTLockScreenManager::sharedInstance()->lockScreenViewController();
        ASSERT_NE(controller_, nullptr);
        view_ = controller_->lockScreenView();
        ASSERT_NE(view_, nullptr);
        list_ = std::make_shared<PWView>(FNRect::make(0, 160, PWScreen::mainScreen()->bounds().size.width, 300));
        view_->setNotificationView(list_);
        view_->layoutIfNeeded();
    }
    bool relinquishing() const
    {
        return view_->isRelinquishingNotificationListViewGeometry() && view_->isRelinquishingDateViewGeometry() &&
               view_->isRelinquishingBatteryViewGeometry() && view_->isRelinquishingTopGrabberGeometry() &&
               view_->isRelinquishingMediaControlsGeometry();
    }
    bool relinquishingAny() const
    {
        return view_->isRelinquishingNotificationListViewGeometry() || view_->isRelinquishingDateViewGeometry() ||
               view_->isRelinquishingBatteryViewGeometry() || view_->isRelinquishingTopGrabberGeometry() ||
               view_->isRelinquishingMediaControlsGeometry();
    }
    // Runs the handler with an additional animation that lasts the given time; answers when the
    // completion came (seconds from the start) and whether it was finished.
    std::pair<double, bool> run(double additionalDuration, double* additionalDelay)
    {
        auto handler = std::make_shared<Handler>(controller_);
        std::optional<bool> finished;
        handler->performAnimationWithAdditionalAnimationsCompletion(
            [&](double delay, std::function<void(bool)> done) {
                *additionalDelay = delay;
                FNQueue::main()->asyncAfter(delay + additionalDuration, [done] { done(true); });
            },
            [&](bool flag) { finished = flag; });
        double elapsed = 0;
        while (!finished && elapsed < 30) {
            midRun(elapsed);
            advance(0.01);
            elapsed += 0.01;
        }
        return {elapsed, finished.value_or(false)};
    }
    std::function<void(double)> midRun = [](double) {};

    std::shared_ptr<HTLockScreenViewController> controller_;
    std::shared_ptr<HTLockScreenView> view_;
    std::shared_ptr<PWView> list_;
};

} // namespace

// Without a lock screen the completion comes at once, unfinished.
TEST(HTUILockScreenNotificationAnimationHandler, WithoutALockScreenCompletesAtOnce)
{
    std::optional<bool> finished;
    std::make_shared<Handler>(nullptr)->performAnimationWithAdditionalAnimationsCompletion(nullptr, [&](bool flag) { finished = flag; });
    EXPECT_EQ(finished, false);
}

// The list slides off, the grabber follows, the rest fades and the clock comes back: the
// completion waits for all, the clock's 1.04 s at least; the geometries stay taken over until then.
TEST_F(HTUILockScreenNotificationAnimationHandlerTest, CompletesAfterEveryPart)
{
    auto statusBar = HTMainStatusBarStateProvider::sharedInstance();
    double delay = -1;
    bool sawClockHidden = false, sawClockBack = false, heldMidway = true;
    midRun = [&](double elapsed) {
        if (elapsed > 0 && elapsed < 0.7)
            sawClockHidden = sawClockHidden || !statusBar->isTimeEnabled();
        if (elapsed > 0.85)
            sawClockBack = sawClockBack || statusBar->isTimeEnabled();
        if (elapsed > 0)
            heldMidway = heldMidway && relinquishing();
    };
    const auto [elapsed, finished] = run(0.1, &delay);
    EXPECT_TRUE(finished);
    EXPECT_GE(elapsed, 1.04);
    EXPECT_DOUBLE_EQ(delay, 0.125);
    EXPECT_TRUE(sawClockHidden);
    EXPECT_TRUE(sawClockBack);
    EXPECT_TRUE(heldMidway) << "the geometries are given back only at the end";
    EXPECT_FALSE(relinquishingAny());
    EXPECT_LE(list_->frame().maxY(), 0);
    EXPECT_LE(view_->topGrabberView()->frame().maxY(), 0);
    // What stays in place faded; the list only slid.
    int faded = 0;
    for (const std::shared_ptr<PWView>& part : {view_->dateView(), std::static_pointer_cast<PWView>(view_->slideToUnlockView()),
                                                std::static_pointer_cast<PWView>(view_->bottomGrabberView())})
        if (part) {
            EXPECT_DOUBLE_EQ(part->alpha(), 0);
            ++faded;
        }
    EXPECT_GT(faded, 0);
    EXPECT_DOUBLE_EQ(list_->alpha(), 1);
}

// A long additional animation holds the completion back; a second run of the same handler
// replaces the group and both complete.
TEST_F(HTUILockScreenNotificationAnimationHandlerTest, WaitsForTheAdditionalAnimations)
{
    double delay = -1;
    const auto [elapsed, finished] = run(3, &delay);
    EXPECT_TRUE(finished);
    EXPECT_GE(elapsed, 3.125);

    auto handler = std::make_shared<Handler>(controller_);
    int completions = 0;
    handler->performAnimationWithAdditionalAnimationsCompletion(nullptr, [&](bool) { ++completions; });
    auto first = handler->dispatchGroup();
    handler->performAnimationWithAdditionalAnimationsCompletion(nullptr, [&](bool) { ++completions; });
    EXPECT_NE(handler->dispatchGroup(), first);
    for (int step = 0; step < 3000 && completions < 2; ++step)
        advance(0.01);
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(relinquishingAny());
}

// With reduced motion the lock screen only fades: no delay for the caller's animation, the clock
// left alone, no geometry taken over.
TEST_F(HTUILockScreenNotificationAnimationHandlerTest, ReducedMotionOnlyFades)
{
    FNUserDefaults::globalDomain()->setBoolForKey(true, kPWAccessibilityReduceMotionKey);
    auto statusBar = HTMainStatusBarStateProvider::sharedInstance();
    bool clockTouched = false, tookGeometry = false;
    const bool timeShown = statusBar->isTimeEnabled();
    midRun = [&](double) {
        clockTouched = clockTouched || statusBar->isTimeEnabled() != timeShown;
        tookGeometry = tookGeometry || relinquishingAny();
    };
    const FNRect listBefore = list_->frame();
    double delay = -1;
    const auto [elapsed, finished] = run(0.1, &delay);
    FNUserDefaults::globalDomain()->removeObjectForKey(kPWAccessibilityReduceMotionKey);
    EXPECT_TRUE(finished);
    EXPECT_DOUBLE_EQ(delay, 0);
    EXPECT_FALSE(clockTouched);
    EXPECT_FALSE(tookGeometry);
    EXPECT_DOUBLE_EQ(controller_->view()->alpha(), 0);
    EXPECT_EQ(list_->frame(), listBefore);
    EXPECT_LT(elapsed, 1.04);
}
